#pragma once
// The pre-bill printer's keys in section "VARIE" of the program's INI file, each spelled here once.
#include <span>

#include "core/ChiaviIni.h"

namespace pontix::courtesy {

inline constexpr const char* kCort_Active = "CORT_Active";
inline constexpr const char* kCort_ActiveLetta = "Cort_Active";  // as the load reads it
inline constexpr const char* kCort_Printer = "CORT_Printer";
inline constexpr const char* kCort_PrinterLetta = "Cort_Printer";  // as the load reads it
inline constexpr const char* kCort_COM = "CORT_COM";
inline constexpr const char* kCort_COMLetta = "Cort_Com";  // as the load reads it
// As the takeover writes it for a printer that is not there, when the key is missing.
inline constexpr const char* kCort_COMNonPresente = "CORT_Com";
inline constexpr const char* kCort_Sett = "CORT_Sett";
inline constexpr const char* kCort_SettLetta = "Cort_Sett";  // as the load reads it
inline constexpr const char* kCort_File = "CORT_File";
inline constexpr const char* kCort_FileLetta = "Cort_File";  // as the load reads it
inline constexpr const char* kCort_Logo = "CORT_Logo";
inline constexpr const char* kCort_LogoLetta = "Cort_Logo";  // as the load reads it
inline constexpr const char* kCort_Vuoto = "Cort_Vuoto";

// The keys of Gestaro's "_Local.ini" the takeover reads, each spelled here once.
inline constexpr const char* kLocal_BANCO_DS_STAMPANTE = "BANCO_DS_STAMPANTE";
inline constexpr const char* kLocal_BANCO_DS_STAMPANTE_C = "BANCO_DS_STAMPANTE_C";
inline constexpr const char* kLocal_BANCO_DS_STAMPANTE_P = "BANCO_DS_STAMPANTE_P";

// Its rows of the key table: loading, saving, the takeover and docs/keys.md go by them.
std::span<const core::ChiaveIni> chiaviPreconto();

}  // namespace pontix::courtesy

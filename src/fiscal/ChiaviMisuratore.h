#pragma once
// The fiscal printer's keys in section "VARIE" of the program's INI file, each spelled here once.
#include <span>

#include "core/ChiaviIni.h"

namespace pontix::fiscal {

inline constexpr const char* kMF_Active = "MF_Active";
inline constexpr const char* kMF_File = "MF_File";
inline constexpr const char* kMF_File_Output = "MF_File_Output";
inline constexpr const char* kMF_Type = "MF_Type";
inline constexpr const char* kMF_TypeLetta = "MF_type";  // as the load reads it
inline constexpr const char* kMF_Prot = "MF_Prot";
inline constexpr const char* kMF_COM = "MF_COM";
inline constexpr const char* kMF_Parametri = "MF_Parametri";
inline constexpr const char* kMF_Buffer = "MF_Buffer";
inline constexpr const char* kMF_Ritardo = "MF_Ritardo";
inline constexpr const char* kMF_ChkLog = "MF_ChkLog";
inline constexpr const char* kMF_Driver = "MF_Driver";
inline constexpr const char* kMF_Vuoto = "MF_Vuoto";

// The keys of Gestaro's "_Local.ini" the takeover reads, each spelled here once.
inline constexpr const char* kLocal_MisPre = "MisPre";
inline constexpr const char* kLocal_CommPre = "CommPre";
inline constexpr const char* kLocal_CF_SETTAGGIO = "CF_SETTAGGIO";
inline constexpr const char* kLocal_Delay = "Delay";
inline constexpr const char* kLocal_MF_FILE_DRIVER = "MF_FILE_DRIVER";

// Its rows of the key table: loading, saving, the takeover and docs/keys.md go by them.
std::span<const core::ChiaveIni> chiaviMisuratore();

}  // namespace pontix::fiscal

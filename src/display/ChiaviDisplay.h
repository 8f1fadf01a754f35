#pragma once
// The customer display's keys in section "VARIE" of the program's INI file, each spelled here once.
#include <span>

#include "core/ChiaviIni.h"

namespace pontix::display {

inline constexpr const char* kDisplay_Active = "Display_Active";
inline constexpr const char* kDisplay_File = "Display_File";
inline constexpr const char* kDisplay_Type = "Display_Type";
inline constexpr const char* kDisplay_COM = "Display_COM";
inline constexpr const char* kDisplay_Parametri = "Display_Parametri";
inline constexpr const char* kDisplay_Delay = "Display_Delay";

// The keys of Gestaro's "_Local.ini" the takeover reads, each spelled here once.
inline constexpr const char* kLocal_Banco_DisplayNoNd = "Banco_DisplayNoNd";
inline constexpr const char* kLocal_Dis_PortaCom = "Dis_PortaCom";
inline constexpr const char* kLocal_Dis_Parametri = "Dis_Parametri";

// Its rows of the key table: loading, saving, the takeover and docs/keys.md go by them.
std::span<const core::ChiaveIni> chiaviDisplay();

}  // namespace pontix::display

#pragma once
// The receipt printer's keys in section "VARIE" of the program's INI file, each spelled here once.
#include <span>

#include "core/ChiaviIni.h"

namespace pontix::receipt {

inline constexpr const char* kRF_Active = "RF_Active";
inline constexpr const char* kRF_Stampante = "RF_Stampante";
inline constexpr const char* kRF_Seriale = "RF_Seriale";
inline constexpr const char* kRF_File = "RF_File";
inline constexpr const char* kRF_Righe = "RF_Righe";
inline constexpr const char* kRF_Vuoto = "RF_Vuoto";

// Its rows of the key table: loading, saving, the takeover and docs/keys.md go by them.
std::span<const core::ChiaveIni> chiaviRicevute();

}  // namespace pontix::receipt

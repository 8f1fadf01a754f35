/*
 * Describes the display's form fields as constants and gathers them into the group that the device
 * description hands to the program. `DisplaySettings` uses the same constants to fill, read and
 * save the form, so a new field needs its constant, a place in the list and its lines there.
 */
#pragma once
// The customer display's fields of the main window, in the order of their controls, and its frame's caption.
#include "core/SettingsForm.h"

namespace pontix::display {

namespace campi {

using enum core::TipoCampo;
using core::conEtichetta;
using core::secondo;

inline constexpr core::DescrizioneCampo DLY_Active{"DLY_Active", Casella, "", "", "", false, {0, 0, core::kLarghezzaCasella}};
inline constexpr core::DescrizioneCampo DLY_Type{"DLY_Type", Elenco, "Tipo", "", "", false, conEtichetta(0)};
inline constexpr core::DescrizioneCampo DLY_com{"DLY_com", ElencoLibero, "COM", "", "", false, conEtichetta(1, core::kLarghezzaCorta)};
inline constexpr core::DescrizioneCampo DLY_Param{"DLY_Param", Testo, "Parametri", "", "", false, secondo(1)};
inline constexpr core::DescrizioneCampo DLY_File{"DLY_File", Testo, "File", "C:\\Pontix\\Display.txt", "", false, conEtichetta(2)};
// The load fills this field from the record, but saving does not write it back.
inline constexpr core::DescrizioneCampo DLY_Delay{"DLY_Delay", Testo, "Ritardo", "", "", true, conEtichetta(3, core::kLarghezzaCorta)};

}  // namespace campi

// The addresses can be taken at compile time because the fields are namespace constants with
// static storage.
inline constexpr const core::DescrizioneCampo* kCampiDisplay[] = {
    &campi::DLY_Active,
    &campi::DLY_Type,
    &campi::DLY_com,
    &campi::DLY_Param,
    &campi::DLY_File,
    &campi::DLY_Delay,
};
inline constexpr core::GruppoCampi kModuloDisplay{" Configurazione DISPLAY", kCampiDisplay};

}  // namespace pontix::display

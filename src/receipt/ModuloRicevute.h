/*
 * Describes the receipt printer's part of the main window as constant data: one description for
 * each control, then a table of pointers to them, then the group that joins the table with its
 * caption. A control missing from the table is not part of the group, even if it is described.
 */
#pragma once
// The receipt printer's fields of the main window, in the order of their controls, and its frame's caption.
#include "core/SettingsForm.h"

namespace pontix::receipt {

namespace campi {

using enum core::TipoCampo;
using core::conEtichetta;

inline constexpr const char* kTooltipRighe = "Righe stampabili sul modulo (solo per Epson U-295)";

inline constexpr core::DescrizioneCampo RF_Active{"RF_Active", Casella, "", "", "", false, {0, 0, core::kLarghezzaCasella}};
inline constexpr core::DescrizioneCampo RF_Printer{"RF_Printer", Elenco, "Stampante", "", "", false, conEtichetta(0)};
inline constexpr core::DescrizioneCampo RF_COM{"RF_COM", Testo, "COM", "", core::kTooltipPorta, false, conEtichetta(1, core::kLarghezzaCorta)};
inline constexpr core::DescrizioneCampo RF_File{"RF_File", Testo, "File", "", "", false, conEtichetta(2)};
// Shares row 1 with RF_COM, whose short width leaves room for this second field. It has no label,
// so the tooltip tells what it holds.
inline constexpr core::DescrizioneCampo RF_Righe{"RF_Righe", Testo, "", "", kTooltipRighe, false, {1, core::kXSecondoCampo, core::kLarghezzaSecondoCampo}};

}  // namespace campi

inline constexpr const core::DescrizioneCampo* kCampiRicevute[] = {
    &campi::RF_Active,
    &campi::RF_Printer,
    &campi::RF_COM,
    &campi::RF_File,
    &campi::RF_Righe,
};
inline constexpr core::GruppoCampi kModuloRicevute{" Configurazione STAMPANTE RICEVUTE FISCALI", kCampiRicevute};

}  // namespace pontix::receipt

/*
 * Describes the courtesy printer's part of the settings window as constant data: one descriptor
 * per control, gathered by pointer into the group that carries the caption. Loading, saving and
 * the start-up type list reach the controls through these same descriptors.
 */
#pragma once
// The pre-bill printer's fields of the main window, in the order of their controls, and its frame's caption.
#include "core/SettingsForm.h"

namespace pontix::courtesy {

namespace campi {

using enum core::TipoCampo;
using core::conEtichetta;

inline constexpr core::DescrizioneCampo Cort_Active{"Cort_Active", Casella, "", "", "", false, {0, 0, core::kLarghezzaCasella}};
inline constexpr core::DescrizioneCampo Cort_Printer{"Cort_Printer", Elenco, "Stampante", "", "", false, conEtichetta(0)};
inline constexpr core::DescrizioneCampo Cort_COM{"Cort_COM", Testo, "COM", "", core::kTooltipPorta, false, conEtichetta(1, core::kLarghezzaCorta)};
inline constexpr core::DescrizioneCampo Cort_File{"Cort_File", Testo, "File Logo", "", "", false, conEtichetta(2, 108)};
inline constexpr core::DescrizioneCampo Cort_Logo{"Cort_Logo", Casella, "Logo BMP", "", "", false, {1, core::kXSecondaEtichetta, 80}};

}  // namespace campi

// The pointers stay valid because the descriptors are inline constants with static storage, and
// have one address across the whole program.
inline constexpr const core::DescrizioneCampo* kCampiPreconto[] = {
    &campi::Cort_Active,
    &campi::Cort_Printer,
    &campi::Cort_COM,
    &campi::Cort_File,
    &campi::Cort_Logo,
};
inline constexpr core::GruppoCampi kModuloPreconto{" Configurazione STAMPANTE di PRECONTO", kCampiPreconto};

}  // namespace pontix::courtesy

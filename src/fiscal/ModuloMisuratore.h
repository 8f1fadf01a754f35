/*
 * Describes each control of the fiscal printer's frame as a constant and gathers them into one
 * group. FiscalSettings.cpp names the same constants to read and fill the form, so campi::MF_File
 * is the control, while cfg.MF_File is the setting.
 */
#pragma once
// The fiscal printer's fields of the main window, in the order of their controls, and its frame's caption.
#include "core/SettingsForm.h"

namespace pontix::fiscal {

namespace campi {

using enum core::TipoCampo;
using core::conEtichetta;
using core::secondo;

inline constexpr core::DescrizioneCampo MF_Active{"MF_Active", Casella, "", "", "", false, {0, 0, core::kLarghezzaCasella}};
inline constexpr core::DescrizioneCampo MF_File{"MF_File", Testo, "File Scontrino", "", "", false, conEtichetta(2)};
inline constexpr core::DescrizioneCampo MF_FileOutput{"MF_FileOutput", Testo, "File Output", "", "", false, conEtichetta(3)};
// The flag before the placement is true here and on MF_chkLog, the two fields that salva does not
// write.
inline constexpr core::DescrizioneCampo MF_Driver{"MF_Driver", Testo, "File Driver", "", "", true, conEtichetta(4)};
// MF_StartUP_Valori adds the entries of this list and of MF_Protocol.
inline constexpr core::DescrizioneCampo MF_Type{"MF_Type", Elenco, "Tipo", "", "", false, conEtichetta(0)};
inline constexpr core::DescrizioneCampo MF_Protocol{"MF_Protocol", Elenco, "Protocollo", "", "", false, conEtichetta(1)};
inline constexpr core::DescrizioneCampo MF_Com{"MF_Com", ElencoLibero, "COM", "", "", false, conEtichetta(5, core::kLarghezzaCorta)};
inline constexpr core::DescrizioneCampo MF_Param{"MF_Param", Testo, "Parametri", "", "", false, secondo(5)};
inline constexpr core::DescrizioneCampo MF_Buffer{"MF_Buffer", Casella, "Buffer", "", "", false, {6, 156, 58}};
inline constexpr core::DescrizioneCampo MF_Delay{"MF_Delay", Testo, "Ritardo", "", "", false, conEtichetta(6, 50)};
inline constexpr core::DescrizioneCampo MF_chkLog{"MF_chkLog", Casella, "Attiva Log", "", "", true, {6, 216, 77}};

}  // namespace campi

// A new constant joins the group only once its address is added here. The order is not that of the
// placement numbers: MF_Type, placed at 0, comes after MF_Driver, placed at 4.
inline constexpr const core::DescrizioneCampo* kCampiMisuratore[] = {
    &campi::MF_Active,
    &campi::MF_File,
    &campi::MF_FileOutput,
    &campi::MF_Driver,
    &campi::MF_Type,
    &campi::MF_Protocol,
    &campi::MF_Com,
    &campi::MF_Param,
    &campi::MF_Buffer,
    &campi::MF_Delay,
    &campi::MF_chkLog,
};
inline constexpr core::GruppoCampi kModuloMisuratore{" Configurazione MISURATORE FISCALE", kCampiMisuratore};

}  // namespace pontix::fiscal

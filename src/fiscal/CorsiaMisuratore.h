#pragma once
// The fiscal printer's lane: its working folders and its way through the inbox transfer.
#include <string>

#include "core/Context.h"
#include "core/Device.h"
#include "core/Trasferimento.h"
#include "fiscal/ConfigurazioneMisuratore.h"

namespace pontix::fiscal {

// Below the program folder: Gestaro drops the receipts into the outbox, they are delivered from
// the inbox.
inline constexpr const char* kUscitaMisuratore = "\\Gestaro";
inline constexpr const char* kIngressoMisuratore = "\\IN";
inline constexpr core::CartellaDispositivo kCartelleMisuratore[] = {
    {kUscitaMisuratore, core::RuoloCartella::Uscita}, {kIngressoMisuratore, core::RuoloCartella::Ingresso}};
// Its log, in the drivers' log folder whatever the program folder: written only while `MF_ChkLog`
// is on.
inline constexpr const char* kFileLogMisuratore = "\\MF.log";
inline std::string logMisuratore(const core::SystemPaths& paths) { return paths.driverLogFolder + kFileLogMisuratore; }

// Held by `MF_Vuoto`; a receipt set aside is also written to the fiscal log while it is kept.
core::Trasferimento::Canale canaleMisuratore(core::Context& context, const ConfigurazioneMisuratore& cfg,
                                             core::Trasferimento::Consegna consegna);

// One look of the fiscal printer's lane: while it is on, has a receipt file and Gestaro does not
// hold it, its receipts go through `transfer`; then the flag is set again.
core::Task<> giroMisuratore(core::Context& ctx, const ConfigurazioneMisuratore& cfg, core::Trasferimento& transfer);
// The fiscal printer's lane: its look, with a transfer and a `ConsegnaMisuratore` of its own; while on
// with a receipt file it looks at its outbox, the INI file that holds its hand-shake flag and the
// driver's answer; it left work while jobs are still in the transfer's hands or a driver's answer
// would not go; its job in hand may take as long as the delivery's wait steps still to come.
core::Corsia corsiaMisuratore(core::Context& ctx, const ConfigurazioneMisuratore& cfg);
// The same lane handing each receipt to `consegna`.
core::Corsia corsiaMisuratore(core::Context& ctx, const ConfigurazioneMisuratore& cfg,
                                         core::Trasferimento::Consegna consegna);

}  // namespace pontix::fiscal

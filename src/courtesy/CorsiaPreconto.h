#pragma once
// The pre-bill printer's lane: its working folders and its way through the inbox transfer.
#include "core/Device.h"
#include "core/Trasferimento.h"
#include "courtesy/ConfigurazionePreconto.h"

namespace pontix::courtesy {

// Below the program folder: Gestaro drops the pre-bills into the outbox, they are printed from
// the inbox.
inline constexpr const char* kUscitaPreconto = "\\CortGestaro";
inline constexpr const char* kIngressoPreconto = "\\CortIN";
inline constexpr core::CartellaDispositivo kCartellePreconto[] = {
    {kUscitaPreconto, core::RuoloCartella::Uscita}, {kIngressoPreconto, core::RuoloCartella::Ingresso}};

// Held by `Cort_Vuoto`.
core::Trasferimento::Canale canalePreconto(core::Trasferimento::Consegna consegna);

// One look of the pre-bill printer's lane: while it is on and Gestaro does not hold it, its
// pre-bills go through `transfer`; then the flag is set again.
core::Task<> giroPreconto(core::Context& ctx, const ConfigurazionePreconto& cfg, core::Trasferimento& transfer);
// The pre-bill printer's lane: its look, with a transfer and a `Preconto` of its own; while on it
// looks at its outbox and the INI file that holds its hand-shake flag; it left work while
// pre-bills are still in the transfer's hands.
core::Corsia corsiaPreconto(core::Context& ctx, const ConfigurazionePreconto& cfg);

}  // namespace pontix::courtesy

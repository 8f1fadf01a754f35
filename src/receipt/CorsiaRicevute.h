#pragma once
// The receipt printer's lane: there is work when it is on, its file is there, it has a printer
// and a port number.
#include "core/Context.h"
#include "core/Device.h"
#include "core/Task.h"
#include "receipt/ConfigurazioneRicevute.h"

namespace pontix::receipt {

// One look of the receipt printer's lane; `lanciaFileRF` prints the file.
core::Task<> giroRicevute(core::Context& ctx, const ConfigurazioneRicevute& cfg,
                          const core::Routine<void>& lanciaFileRF);
// The receipt printer's lane: its look, printing with a `ConsegnaRicevute` of its own; it looks at
// its file while it is on; its file is left while that could not print it and it is still there.
core::Corsia corsiaRicevute(core::Context& ctx, const ConfigurazioneRicevute& cfg);

}  // namespace pontix::receipt

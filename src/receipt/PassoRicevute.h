#pragma once
// What tells the receipt printer there is work: it is on, its file is there, it has a printer
// and a port number.
#include "core/Context.h"
#include "core/Device.h"
#include "core/Task.h"
#include "receipt/ConfigurazioneRicevute.h"

namespace pontix::receipt {

// Whether `RF_Seriale` holds a number greater than 0, without which no receipt file is printed;
// a port text that is no number (such as "Ne01") is none.
bool portaRicevuteImpostata(const core::Valore& porta, platform::NumberFormat numbers);

// One look of the receipt printer's lane; `lanciaFileRF` prints the file.
core::Task<> passoRicevute(core::Context& ctx, const ConfigurazioneRicevute& cfg,
                           const core::Routine<void>& lanciaFileRF);
// The receipt printer's lane: its look, printing with a `ReceiptPrinting` of its own; its file is
// left while that could not print it and it is still there.
core::CorsiaDispositivo corsiaRicevute(core::Context& ctx, const ConfigurazioneRicevute& cfg);

}  // namespace pontix::receipt

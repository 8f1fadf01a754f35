#pragma once
// The receipt printer as the program knows it: its name in the log, the history and the window, its keys,
// its working folders.
#include "core/Device.h"
#include "receipt/ChiaviRicevute.h"

namespace pontix::receipt {

// What the log's start line tells of it while it is on.
std::optional<std::string> inUsoRicevute(const core::Configurazione& cfg);

inline constexpr core::DescrizioneDispositivo kDispositivoRicevute{core::Dispositivo::Ricevute, "Stampante ricevute", chiaviRicevute, {},
                                                              nullptr, inUsoRicevute};

}  // namespace pontix::receipt

#pragma once
// The customer display as the program knows it: its name in the log, the history and the window, its keys,
// its working folders.
#include "core/Device.h"
#include "display/ChiaviDisplay.h"

namespace pontix::display {

// What the log's start line tells of it while it is on.
std::optional<std::string> inUsoDisplay(const core::Configurazione& cfg);

inline constexpr core::DescrizioneDispositivo kDispositivoDisplay{core::Dispositivo::Display, "Display", chiaviDisplay, {},
                                                              nullptr, inUsoDisplay};

}  // namespace pontix::display

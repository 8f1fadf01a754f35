#pragma once
// The customer display as the program knows it: its name in the log, the history and the window, its
// keys and its settings.
#include <optional>
#include <string>
#include <vector>

#include "core/Device.h"
#include "display/ChiaviDisplay.h"

namespace pontix::display {

// What the log's start line tells of it while it is on.
std::optional<std::string> inUsoDisplay(const core::Configurazione& cfg);
// Its part of the settings load and save.
void caricaDisplay(core::Context& ctx, std::vector<std::string>& avvisi);
void salvaDisplay(core::Context& ctx);
// The folder of `Display_File`, for that file.
std::vector<core::Osservata> osservaDisplay(const core::Context& ctx);

inline constexpr core::DescrizioneDispositivo kDispositivoDisplay{
    core::Dispositivo::Display, "Display", "Display", chiaviDisplay, {}, nullptr,
    inUsoDisplay, caricaDisplay, salvaDisplay, nullptr, osservaDisplay};

}  // namespace pontix::display

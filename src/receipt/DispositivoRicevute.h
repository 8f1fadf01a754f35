#pragma once
// The receipt printer as the program knows it: its name in the log, the history and the window, its
// keys and its settings.
#include <optional>
#include <string>
#include <vector>

#include "core/Device.h"
#include "receipt/ChiaviRicevute.h"

namespace pontix::receipt {

// What the log's start line tells of it while it is on.
std::optional<std::string> inUsoRicevute(const core::Configurazione& cfg);
// Its part of the settings load and save.
void caricaRicevute(core::Context& ctx, std::vector<std::string>& avvisi);
void salvaRicevute(core::Context& ctx);
// The folder of `RF_File`, for that file.
std::vector<core::Osservata> osservaRicevute(const core::Context& ctx);

inline constexpr core::DescrizioneDispositivo kDispositivoRicevute{
    core::Dispositivo::Ricevute, "Ricevute", "Stampante ricevute", chiaviRicevute, {}, nullptr,
    inUsoRicevute, caricaRicevute, salvaRicevute, nullptr, osservaRicevute};

}  // namespace pontix::receipt

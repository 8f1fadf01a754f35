#pragma once
// The receipt printer as the program knows it: its name in the log, the history and the window, its
// keys and its settings.
#include <optional>
#include <string>
#include <vector>

#include "core/Device.h"
#include "receipt/ChiaviRicevute.h"
#include "receipt/ModuloRicevute.h"
#include "receipt/PassoRicevute.h"

namespace pontix::receipt {

// What the log's start line tells of it while it is on.
std::optional<std::string> inUsoRicevute(const core::Configurazione& cfg);
// Its part of the settings load and save.
void caricaRicevute(core::Context& ctx, std::vector<std::string>& avvisi);
void salvaRicevute(core::Context& ctx);
// The folder of `RF_File`, for that file.
std::vector<core::Osservata> osservaRicevute(const core::Context& ctx);
// Its list of the installed printers is the window's alone, and loading the spooler to list them
// is the dearest step of a start: it is filled when the window is first opened, and the printer
// of the settings is then selected in it as the load would have.
void primaAperturaRicevute(core::Context& ctx);

inline constexpr core::DescrizioneDispositivo kDispositivoRicevute{
    "Ricevute", "Stampante ricevute", chiaviRicevute, {}, nullptr,
    inUsoRicevute, caricaRicevute, salvaRicevute, nullptr, osservaRicevute, kModuloRicevute, corsiaRicevute,
    primaAperturaRicevute};

}  // namespace pontix::receipt

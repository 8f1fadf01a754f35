#pragma once
// The fiscal printer as the program knows it: its name in the log, the history and the window, its
// keys and its settings, its working folders and where its set-aside jobs go back to.
#include <optional>
#include <string>
#include <vector>

#include "core/Device.h"
#include "fiscal/CanaleMisuratore.h"
#include "fiscal/ChiaviMisuratore.h"

namespace pontix::fiscal {

// A receipt set aside goes back to the outbox, after a warning.
inline constexpr core::Ritorno kRitornoMisuratore{
    kUscitaMisuratore, "al misuratore fiscale",
    "Se lo scontrino era stato stampato comunque, verr\xE0 stampato una seconda volta."};

// What the log's start line tells of it while it is on.
std::optional<std::string> inUsoMisuratore(const core::Configurazione& cfg);
// Its part of the settings load and save.
void caricaMisuratore(core::Context& ctx, std::vector<std::string>& avvisi);
void salvaMisuratore(core::Context& ctx);
// What a start or a save tells of its wait step.
std::optional<std::string> avvisoMisuratore(core::Context& ctx);
// Its outbox, the INI file that holds its hand-shake flag, and the driver's answer.
std::vector<core::Osservata> osservaMisuratore(const core::Context& ctx);

inline constexpr core::DescrizioneDispositivo kDispositivoMisuratore{
    core::Dispositivo::Misuratore, "Misuratore", "Misuratore fiscale", chiaviMisuratore, kCartelleMisuratore, &kRitornoMisuratore,
    inUsoMisuratore, caricaMisuratore, salvaMisuratore, avvisoMisuratore, osservaMisuratore};

}  // namespace pontix::fiscal

#pragma once
// The fiscal printer as the program knows it: its name in the log, the history and the window, its keys,
// its working folders and where its set-aside jobs go back to.
#include "core/Device.h"
#include "fiscal/ChiaviMisuratore.h"
#include "fiscal/CanaleMisuratore.h"

namespace pontix::fiscal {

// A receipt set aside goes back to the outbox, after a warning.
inline constexpr core::Ritorno kRitornoMisuratore{kUscitaMisuratore, "al misuratore fiscale",
                                                  "Se lo scontrino era stato stampato comunque, verr\xE0 stampato una seconda volta."};
// What the log's start line tells of it while it is on.
std::optional<std::string> inUsoMisuratore(const core::Configurazione& cfg);

inline constexpr core::DescrizioneDispositivo kDispositivoMisuratore{core::Dispositivo::Misuratore, "Misuratore fiscale", chiaviMisuratore, kCartelleMisuratore,
                                                              &kRitornoMisuratore, inUsoMisuratore};

}  // namespace pontix::fiscal

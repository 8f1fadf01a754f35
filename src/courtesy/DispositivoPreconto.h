#pragma once
// The pre-bill printer as the program knows it: its name in the log, the history and the window, its keys,
// its working folders and where its set-aside jobs go back to.
#include "core/Device.h"
#include "courtesy/ChiaviPreconto.h"
#include "courtesy/CanalePreconto.h"

namespace pontix::courtesy {

// A pre-bill set aside goes back to the outbox, after a warning.
inline constexpr core::Ritorno kRitornoPreconto{kUscitaPreconto, "alla stampante di cortesia",
                                                "Se il preconto era stato stampato comunque, verr\xE0 stampato una seconda volta."};
// What the log's start line tells of it while it is on.
std::optional<std::string> inUsoPreconto(const core::Configurazione& cfg);

inline constexpr core::DescrizioneDispositivo kDispositivoPreconto{core::Dispositivo::Preconto, "Stampante di cortesia", chiaviPreconto, kCartellePreconto,
                                                              &kRitornoPreconto, inUsoPreconto};

}  // namespace pontix::courtesy

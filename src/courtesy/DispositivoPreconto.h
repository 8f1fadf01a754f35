#pragma once
// The pre-bill printer as the program knows it: its name in the log, the history and the window, its
// keys and its settings, its working folders and where its set-aside jobs go back to.
#include <optional>
#include <string>
#include <vector>

#include "core/Device.h"
#include "courtesy/CanalePreconto.h"
#include "courtesy/ChiaviPreconto.h"

namespace pontix::courtesy {

// A pre-bill set aside goes back to the outbox, after a warning.
inline constexpr core::Ritorno kRitornoPreconto{
    kUscitaPreconto, "alla stampante di cortesia",
    "Se il preconto era stato stampato comunque, verr\xE0 stampato una seconda volta."};

// What the log's start line tells of it while it is on.
std::optional<std::string> inUsoPreconto(const core::Configurazione& cfg);
// Its part of the settings load and save.
void caricaPreconto(core::Context& ctx, std::vector<std::string>& avvisi);
void salvaPreconto(core::Context& ctx);
// Its outbox, and the INI file that holds its hand-shake flag.
std::vector<core::Osservata> osservaPreconto(const core::Context& ctx);

inline constexpr core::DescrizioneDispositivo kDispositivoPreconto{
    core::Dispositivo::Preconto, "Preconto", "Stampante di cortesia", chiaviPreconto, kCartellePreconto, &kRitornoPreconto,
    inUsoPreconto, caricaPreconto, salvaPreconto, nullptr, osservaPreconto};

}  // namespace pontix::courtesy

#pragma once
// The job history: the last jobs of every device, newest first, for "Ultimi lavori"; each one
// also goes to the program's log as a line of its own.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "core/Context.h"
#include "core/Diario.h"
#include "program/LogProgramma.h"

namespace pontix::program {

inline constexpr std::size_t kVociStorico = 500;

struct VoceStorico {
    platform::Clock::LocalTime quando;
    core::Lavoro lavoro;
};

// "Misuratore fiscale", "Display", ...
std::string nomeDispositivo(core::Dispositivo dispositivo);
// What became of the job, with its detail: "non confermato dal driver (dopo 102 attese)".
std::string testoEsito(const core::Lavoro& lavoro);
// What the tray tells of a failed job: "Misuratore fiscale: scontrino non confermato dal driver".
std::string testoAvviso(const core::Lavoro& lavoro);
// "18/12/2026 09:05:07", the history's time column.
std::string testoOra(const platform::Clock::LocalTime& quando);

class StoricoLavori {
public:
    StoricoLavori(core::Context& context, LogProgramma& log) : ctx_(context), log_(log) {}

    void registra(const core::Lavoro& lavoro);

    const std::deque<VoceStorico>& voci() const { return voci_; }
    // Moves on with every change, so an open window knows when to refresh.
    std::uint64_t versione() const { return versione_; }
    // The whole history as text, one job a line, columns split by tabs, newest first.
    std::string testo() const;

private:
    core::Context& ctx_;
    LogProgramma& log_;
    std::deque<VoceStorico> voci_;
    std::uint64_t versione_ = 0;
};

}  // namespace pontix::program

#pragma once
// The polling cycle: each device in a lane of its own, looking for work every poll interval
// after its last look ended, with its own condition; a wait of one never holds back another.
// A device is woken early by a change where it finds its work (see core/Scheduler.h).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Absorb.h"
#include "core/Context.h"
#include "core/Scheduler.h"
#include "core/Task.h"

namespace pontix::program {

using core::Configurazione;
using core::Context;
using core::Services;
using core::Valore;
using core::absorb;

// `Timer1`'s interval: from the end of a device's look to its next, in hundredths.
inline constexpr std::int64_t kIntervalloPolling = 50;

class PollingCycle {
public:
    // A device's lane: "Display" looks with the step "passoDisplay". Where it finds its work
    // and what its last look left, for its wake-ups; without them it looks on its interval.
    struct Corsia {
        std::string nome;
        std::function<core::Task<>()> passo;
        std::function<std::vector<core::Osservata>()> dove = {};
        std::function<bool()> lasciato = {};
        // How much longer its job in hand may take, in hundredths; none: its looks never wait.
        std::function<std::int64_t()> attesaMassima = {};
    };

    // The lanes in the order they have their turn within a tick, each looking again a poll
    // interval after its last look ended unless it is woken before; `ricaduta` in its place
    // after a look that left nothing, while every place of the device is watched.
    PollingCycle(Context& context, std::vector<Corsia> corsie, std::int64_t ricaduta = kIntervalloPolling);

    // Each device's places are watched as its settings of now say: after a load or a save.
    void rifaiOsservazioni() { corsie_.rifaiOsservazioni(); }

    // The program's loop: each device whose time has come has its turn.
    void esegui() { corsie_.esegui(); }
    std::optional<std::int64_t> prossimaScadenza() const { return corsie_.prossimaScadenza(); }
    // Closing: no new look, and a device with a backlog stops after the job in hand.
    void ferma() { corsie_.ferma(); }
    bool inCorso() const { return corsie_.inCorso(); }
    // How much longer the jobs in hand may take, in hundredths: the longest of the devices'.
    std::int64_t attesaMassima() const;

private:
    core::Scheduler corsie_;
    std::vector<std::function<std::int64_t()>> attese_;
};

}  // namespace pontix::program

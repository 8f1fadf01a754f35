#pragma once
// The devices' lanes on the program's one thread. Each lane takes looks at its device one after
// another, a look being a task that may wait; the next look starts a full interval after the
// previous one ended. A wait suspends only its own lane: the program's loop resumes each lane
// when its time comes and sleeps until the nearest one. No locks: lanes only take turns.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "core/Task.h"
#include "platform/Clock.h"

namespace pontix::core {

class Scheduler {
public:
    using Giro = std::function<Task<>()>;

    explicit Scheduler(platform::Clock& clock) : clock_(clock) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A lane of its own; its first look is due one interval from now. `nome` names it where a
    // failure that ended a look is reported.
    void aggiungiCorsia(std::string nome, Giro giro, std::int64_t intervallo);

    // Gives each lane whose time has come one turn, in the order the lanes were added: up to its
    // next wait or its end. A lane that is running already (a message box inside it runs the
    // program's loop, which comes back here) is left alone.
    void esegui();
    // When the next lane falls due; nothing when none will (all stopped, or all running).
    std::optional<std::int64_t> prossimaScadenza() const;

    // A look at every lane not in the middle of one, each to its end, sleeping on the clock
    // through the waits: for callers that may block (tests, benchmarks).
    void giroCompleto();

    // No new look starts, and a lane in the middle of a backlog stops at its next turn given.
    void ferma();
    // Some lane is in the middle of a look.
    bool inCorso() const;

private:
    struct Corsia {
        std::string nome;
        Giro giro;
        std::int64_t intervallo;
        std::int64_t prossimoGiro;
        Task<> giroInCorso;
        Sospensione sospensione;
        bool inEsecuzione = false;
    };
    void avviaGiro(Corsia& corsia, std::int64_t now);
    void riprendi(Corsia& corsia);

    platform::Clock& clock_;
    std::deque<Corsia> corsie_;  // never moves a lane, even when one is added
    bool fermo_ = false;
};

}  // namespace pontix::core

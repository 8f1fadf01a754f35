#pragma once
// The devices' lanes on the program's one thread. Each lane takes looks at its device one after
// another, a look being a task that may wait; the next look starts a full interval after the
// previous one ended. A wait suspends only its own lane: the program's loop resumes each lane
// when its time comes and sleeps until the nearest one. No locks: lanes only take turns.
//
// A lane that says where it looks is woken early: a change seen there while it waits for its
// next look makes that look due at once, and a change seen during a look makes the next one due
// as soon as it ends (the look may have listed before it); a wait inside a look that asks for it
// ends at such a change too. Changes coalesce: however many come
// before the lane has its turn, they make one look. A lane whose last look left something it
// could not do yet (a job to try again, a file its writer still holds, a flag it wrote back over
// Gestaro's hold) keeps the interval's pace, so that what it does itself (a file put back, a flag
// written) cannot make it go round and round. A lane with nothing left whose places are all
// watched looks again after its fallback, which may be longer than its interval. And
// with nothing left to do and nothing seen to change where every place is watched, its
// interval's look is passed over (no listing, no INI read), up to `kFiduciaCentesimi` after its
// last look, after which it looks in full whatever the watches say. Such a lane sleeps through the
// looks it would pass over, and the silence of every lane ends on one common beat, so that an idle
// program wakes once for the full looks of all its lanes.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Osservatorio.h"
#include "core/Task.h"
#include "platform/Clock.h"

namespace pontix::core {

// A lane as its device makes it: one look for work each call; where it looks, with its settings
// of now (a change there wakes the lane; nothing when it has no work to look for, and then its
// look must do nothing, as the lane looks again only at its silence's end until the places are
// asked again); whether its last look left something it could not do yet; and how much longer
// its job in hand may take, in hundredths (0 with none in hand). What the lane keeps from one
// look to the next (a delivery, a queue of jobs) lives in what these functions capture. Without
// `dove` the lane looks on its interval only; without `attesaMassima` its looks never wait long.
struct Corsia {
    std::function<Task<>()> giro;
    std::function<std::vector<Osservata>()> dove = {};
    std::function<bool()> lasciato = {};
    std::function<std::int64_t()> attesaMassima = {};
};

// How long the silence of a lane's watches stands in for its looks.
inline constexpr std::int64_t kFiduciaCentesimi = 1000;

class Corsie {
public:
    // Without `osservatorio`, every lane looks on its interval only.
    explicit Corsie(platform::Clock& clock, Osservatorio* osservatorio = nullptr)
        : clock_(clock), osservatorio_(osservatorio) {}
    Corsie(const Corsie&) = delete;
    Corsie& operator=(const Corsie&) = delete;

    // A lane of its own; its first look is due one interval from now. `nome` names it where a
    // failure that ended a look is reported and where its places are watched. `ricaduta` stands
    // in for the interval after a look that left nothing while every place is watched; 0: the
    // interval.
    void aggiungi(std::string nome, Corsia corsia, std::int64_t intervallo, std::int64_t ricaduta = 0);
    // Each lane's places are asked again, and watched: after the settings are loaded or saved.
    // A lane not in a look looks next as it would after a look ending now.
    void rifaiOsservazioni();

    // Gives each lane whose time has come one turn, in the order the lanes were added: up to its
    // next wait or its end. A lane that is running already (a message box inside it runs the
    // program's loop, which comes back here) is left alone.
    void esegui();
    // When the next lane falls due; nothing when none will (all stopped, or all running).
    std::optional<std::int64_t> prossimaScadenza() const;

    // No new look starts, and a lane in the middle of a backlog stops at its next turn given.
    void ferma();
    // Some lane is in the middle of a look.
    bool inCorso() const;
    // How much longer the jobs in hand may take, in hundredths: the longest of the lanes'.
    std::int64_t attesaMassima() const;

private:
    // A lane at work: what its device made, and where it stands.
    struct Stato {
        std::string nome;
        Corsia corsia;
        std::int64_t intervallo;
        std::int64_t ricaduta;
        std::int64_t prossimoGiro;
        Task<> giroInCorso;
        Suspension suspension;
        bool inEsecuzione = false;
        std::uint64_t visto = 0;          // the watches' count when the last look began
        std::int64_t ultimoPieno = 0;     // when the last look began
        bool lasciato = false;            // the last look left something to do
        std::uint64_t vistoInAttesa = 0;  // the watches' count when the look last began to wait
    };
    bool svegliata(const Stato& corsia) const;
    bool attesaFinita(const Stato& corsia, std::int64_t now) const;
    bool daSaltare(const Stato& corsia, std::int64_t now) const;
    static std::int64_t fineSilenzio(const Stato& corsia);
    std::int64_t attesaDopo(const Stato& corsia) const;
    bool avviaGiro(Stato& corsia, std::int64_t now);
    void riprendi(Stato& corsia);
    void giroFinito(Stato& corsia);

    platform::Clock& clock_;
    Osservatorio* osservatorio_;
    // Never moves a lane, even when one is added: a look in flight refers to what its lane's
    // functions captured.
    std::deque<Stato> corsie_;
    bool fermo_ = false;
};

}  // namespace pontix::core

#pragma once
// The guardian: nobody watches a till, so a copy of the program that ends other than cleanly
// ("Esci" answered Yes, the close message, the session ending) is started again, and so is
// one whose window has not answered for a minute, after a report of it is kept. Restarts are
// bounded: a program that keeps ending is left down, and the guardian says so.
//
// Plain logic on the clock: the process layer hands in what it hears (a copy that took the
// folder, a clean end announced, the installer's stand-down, the session's end) and runs
// `esegui` when something happened or `prossimaScadenza` has come.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/WatchedProgram.h"

namespace pontix::program {

// How often the window is asked whether it answers, and how long it may stay silent.
inline constexpr std::int64_t kGuardianoIntervalloPing = 500;     // hundredths: 5 s
inline constexpr std::int64_t kGuardianoSilenzioMassimo = 6000;   // 60 s
// At most this many restarts in this long; one more end and the program is left down.
inline constexpr int kGuardianoRiavviiMassimi = 5;
inline constexpr std::int64_t kGuardianoFinestraRiavvii = 60000;  // 10 minutes
// While another copy holds the folder without being watched, how often to look whether it
// still does.
inline constexpr std::int64_t kGuardianoAttesaCartella = 100;     // 1 s
// The exit code given to a copy ended because it hung (the system's "possible deadlock").
inline constexpr std::uint32_t kCodiceBloccato = 0xC0000194;

// What follows the end of the watched copy.
enum class DopoLaFine {
    Termina,  // it ended cleanly, or the session ends: the guardian ends too
    Attendi,  // another copy holds the folder: it is the one to watch
    Riavvia,  // nothing holds the folder: start it again
};
DopoLaFine dopoLaFine(bool finePulitaAnnunciata, bool sessioneInChiusura, bool cartellaOccupata);

// The restarts of the last `finestra`: one more is allowed while fewer than `massimi` were made.
class LimiteRiavvii {
public:
    explicit LimiteRiavvii(int massimi = kGuardianoRiavviiMassimi, std::int64_t finestra = kGuardianoFinestraRiavvii)
        : massimi_(massimi), finestra_(finestra) {}
    // True, and counted, when a restart at `adesso` is allowed.
    bool consenti(std::int64_t adesso);
    int massimi() const { return massimi_; }

private:
    int massimi_;
    std::int64_t finestra_;
    std::deque<std::int64_t> fatti_;
};

// The window's silence since its last answer (or since watching began), made of the questions
// it left unanswered: each counts the time since the one before, but at most the span of two
// questions, so a clock that jumps (the machine was asleep) makes no hang of one question.
class Silenzio {
public:
    explicit Silenzio(std::int64_t massimo = kGuardianoSilenzioMassimo,
                      std::int64_t passoMassimo = 2 * kGuardianoIntervalloPing)
        : massimo_(massimo), passoMassimo_(passoMassimo) {}
    void risposta(std::int64_t adesso) {
        ultimaDomanda_ = adesso;
        muto_ = 0;
    }
    void nessunaRisposta(std::int64_t adesso);
    bool troppoLungo() const { return muto_ >= massimo_; }

private:
    std::int64_t massimo_;
    std::int64_t passoMassimo_;
    std::int64_t ultimaDomanda_ = 0;
    std::int64_t muto_ = 0;
};

class Guardiano {
public:
    // `log` writes one line of Pontix.log.
    Guardiano(platform::Clock& clock, platform::ProgramCopies& copie, std::function<void(const std::string&)> log);

    // A copy took the folder: it is the one watched from now on. Nothing: the copy the guardian
    // was started for could not be found (already gone), so the folder is looked at instead.
    void sorveglia(std::unique_ptr<platform::WatchedProgram> copia);
    // The copy `id` says it ends cleanly: nothing is started again.
    void finePulita(std::uint32_t id);
    // The installer replaces or removes the program: end now, start nothing.
    void congeda() { finito_ = true; }
    // The session is ending (or the end was called off): a copy that ends meanwhile is not
    // started again.
    void sessioneInChiusura(bool inChiusura) { sessioneInChiusura_ = inChiusura; }

    // Looks at the watched copy (ended? answering?) and acts; or, with none, at the folder.
    void esegui();
    // When esegui wants to run next, on the clock.
    std::int64_t prossimaScadenza() const { return prossima_; }
    // The copy watched now; nullptr while none is.
    platform::WatchedProgram* sorvegliata() const { return copia_.get(); }
    // The guardian's work is over: the program ended cleanly, or it is told to stand down.
    bool finito() const { return finito_; }
    // The program kept ending and is left down; `resa()` is the line that says so.
    bool arreso() const { return !resa_.empty(); }
    const std::string& resa() const { return resa_; }

private:
    void fineDellaCopia(std::uint32_t codice);
    void controllaLaCartella();
    void chiedeSeRisponde();
    void bloccata();
    void riavvia(const std::string& perche);
    void scrivi(const std::string& testo);

    platform::Clock& clock_;
    platform::ProgramCopies& copie_;
    std::function<void(const std::string&)> log_;
    std::unique_ptr<platform::WatchedProgram> copia_;
    bool finePulita_ = false;
    bool sessioneInChiusura_ = false;
    bool finito_ = false;
    std::string resa_;
    LimiteRiavvii limite_;
    Silenzio silenzio_;
    std::int64_t prossima_ = 0;
};

}  // namespace pontix::program

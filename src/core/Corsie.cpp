#include "core/Corsie.h"

#include <algorithm>
#include <exception>

#include "core/Absorb.h"
#include "core/WhileRunning.h"

namespace pontix::core {

void Corsie::aggiungi(std::string nome, Corsia corsia, std::int64_t intervallo, std::int64_t ricaduta) {
    corsie_.push_back(Stato{std::move(nome), std::move(corsia), intervallo, ricaduta,
                            clock_.nowHundredths() + intervallo, {}, {}});
}

void Corsie::rifaiOsservazioni() {
    if (osservatorio_ == nullptr) return;
    for (Stato& corsia : corsie_) {
        if (!corsia.corsia.dove) continue;
        osservatorio_->osserva(corsia.nome, corsia.corsia.dove());
        // New settings may make something of what lies there: the next look is a full one,
        // due as after a look, now that a change there wakes the lane.
        const std::int64_t now = clock_.nowHundredths();
        corsia.ultimoPieno = now - kFiduciaCentesimi;
        if (!corsia.giroInCorso) corsia.prossimoGiro = now + attesaDopo(corsia);
    }
}

void Corsie::esegui() {
    if (osservatorio_ != nullptr) osservatorio_->raccogli();
    for (Stato& corsia : corsie_) {
        if (corsia.inEsecuzione) continue;
        const std::int64_t now = clock_.nowHundredths();
        if (!corsia.giroInCorso) {
            if (fermo_) continue;
            const bool woken = svegliata(corsia);
            if (now < corsia.prossimoGiro && !woken) continue;
            if (!woken && daSaltare(corsia, now)) {
                // Every look until its silence runs out would be passed over the same way: the
                // lane sleeps until then, unless a change wakes it.
                corsia.prossimoGiro = std::max(now + attesaDopo(corsia), fineSilenzio(corsia));
                continue;
            }
            if (!avviaGiro(corsia, now)) continue;
        }
        if (attesaFinita(corsia, now)) riprendi(corsia);
    }
}

std::optional<std::int64_t> Corsie::prossimaScadenza() const {
    std::optional<std::int64_t> nearest;
    for (const Stato& corsia : corsie_) {
        if (corsia.inEsecuzione || (!corsia.giroInCorso && fermo_)) continue;
        const std::int64_t now = clock_.nowHundredths();
        std::int64_t due = corsia.giroInCorso ? corsia.suspension.due : corsia.prossimoGiro;
        if (corsia.giroInCorso ? attesaFinita(corsia, now) : svegliata(corsia)) due = std::min(due, now);
        nearest = nearest ? std::min(*nearest, due) : due;
    }
    return nearest;
}

bool Corsie::svegliata(const Stato& corsia) const {
    return osservatorio_ != nullptr && !corsia.lasciato && osservatorio_->cambiato(corsia.nome, corsia.visto);
}

// Its time has come, or it waits for a change where the lane looks and one was seen since.
bool Corsie::attesaFinita(const Stato& corsia, std::int64_t now) const {
    if (now >= corsia.suspension.due) return true;
    return corsia.suspension.untilChange && osservatorio_ != nullptr &&
           osservatorio_->cambiato(corsia.nome, corsia.vistoInAttesa);
}

// Nothing was left to do, every place is watched and nothing was seen to change since the last
// look began: this look would find what that one found.
bool Corsie::daSaltare(const Stato& corsia, std::int64_t now) const {
    return osservatorio_ != nullptr && corsia.corsia.dove && !corsia.lasciato && now < fineSilenzio(corsia) &&
           osservatorio_->osservatoDa(corsia.nome, corsia.visto) && !osservatorio_->cambiato(corsia.nome, corsia.visto);
}

// The silence of every lane ends on the same beat, a multiple of `kFiduciaCentesimi` on the clock:
// the last one before its own end, so no lane goes longer without a full look, and idle lanes
// look in full at one wake-up of the program instead of each at its own.
std::int64_t Corsie::fineSilenzio(const Stato& corsia) {
    const std::int64_t fine = corsia.ultimoPieno + kFiduciaCentesimi;
    return fine - ((fine % kFiduciaCentesimi) + kFiduciaCentesimi) % kFiduciaCentesimi;
}

void Corsie::ferma() {
    fermo_ = true;
    for (Stato& corsia : corsie_) corsia.suspension.stop = true;
}

bool Corsie::inCorso() const {
    return std::any_of(corsie_.begin(), corsie_.end(), [](const Stato& c) { return static_cast<bool>(c.giroInCorso); });
}

std::int64_t Corsie::attesaMassima() const {
    std::int64_t longest = 0;
    for (const Stato& corsia : corsie_)
        if (corsia.corsia.attesaMassima) longest = std::max(longest, corsia.corsia.attesaMassima());
    return longest;
}

// What is left is tried again on the interval; the fallback stands in for the interval only
// where every place is watched, since only there a change comes sooner.
std::int64_t Corsie::attesaDopo(const Stato& corsia) const {
    if (corsia.ricaduta <= 0 || corsia.lasciato || osservatorio_ == nullptr ||
        !osservatorio_->osservatoDa(corsia.nome, osservatorio_->contatore()))
        return corsia.intervallo;
    return corsia.ricaduta;
}

// A look that cannot start (its maker fails, or makes no task) is reported like a look that
// failed, and the lane looks again later; false then.
bool Corsie::avviaGiro(Stato& corsia, std::int64_t now) {
    if (osservatorio_ != nullptr) {
        // A place that could not be watched is tried again at each look.
        osservatorio_->rifai(corsia.nome);
        corsia.visto = osservatorio_->contatore();
    }
    corsia.ultimoPieno = now;
    corsia.suspension.due = now;
    const bool avviato = absorb(corsia.nome, [&] {
        corsia.giroInCorso = corsia.corsia.giro();
        corsia.giroInCorso.start(corsia.suspension);
    });
    if (avviato) return true;
    corsia.giroInCorso = Task<>();
    giroFinito(corsia);
    return false;
}

// One turn: up to the look's next wait, or its end, after which the next look is due one
// interval later. A failure that ended the look is reported; the lane goes on.
void Corsie::riprendi(Stato& corsia) {
    {
        // Held while the lane runs, released however its turn ends.
        const WhileRunning running(corsia.inEsecuzione);
        std::exchange(corsia.suspension.resume, {}).resume();
    }
    if (!corsia.giroInCorso.done()) {
        if (osservatorio_ != nullptr) corsia.vistoInAttesa = osservatorio_->contatore();
        return;
    }
    Task<> ended = std::move(corsia.giroInCorso);
    corsia.giroInCorso = Task<>();
    absorb(corsia.nome, [&] { ended.result(); });
    giroFinito(corsia);
}

// The next look is due one interval after this one ended.
void Corsie::giroFinito(Stato& corsia) {
    corsia.lasciato = false;
    if (corsia.corsia.lasciato) absorb(corsia.nome, [&] { corsia.lasciato = corsia.corsia.lasciato(); });
    corsia.prossimoGiro = clock_.nowHundredths() + attesaDopo(corsia);
    // A look that would be passed over is not woken for: the lane sleeps until its silence ends,
    // unless a change wakes it first.
    if (daSaltare(corsia, corsia.prossimoGiro)) corsia.prossimoGiro = fineSilenzio(corsia);
}

}  // namespace pontix::core

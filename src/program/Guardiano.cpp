#include "program/Guardiano.h"

#include <algorithm>
#include <cstdio>

namespace pontix::program {

namespace {

std::string esadecimale(std::uint32_t codice) {
    char testo[16];
    std::snprintf(testo, sizeof testo, "%08lX", static_cast<unsigned long>(codice));
    return testo;
}

}  // namespace

DopoLaFine dopoLaFine(bool finePulitaAnnunciata, bool sessioneInChiusura, bool cartellaOccupata) {
    if (finePulitaAnnunciata || sessioneInChiusura) return DopoLaFine::Termina;
    // A copy that lost the folder to another ends on its own, and that other is the one to watch.
    if (cartellaOccupata) return DopoLaFine::Attendi;
    return DopoLaFine::Riavvia;
}

bool LimiteRiavvii::consenti(std::int64_t adesso) {
    while (!fatti_.empty() && adesso - fatti_.front() >= finestra_) fatti_.pop_front();
    if (static_cast<int>(fatti_.size()) >= massimi_) return false;
    fatti_.push_back(adesso);
    return true;
}

void Silenzio::nessunaRisposta(std::int64_t adesso) {
    muto_ += std::min(std::max<std::int64_t>(adesso - ultimaDomanda_, 0), passoMassimo_);
    ultimaDomanda_ = adesso;
}

Guardiano::Guardiano(platform::Clock& clock, platform::ProgramCopies& copie,
                     std::function<void(const std::string&)> log)
    : clock_(clock), copie_(copie), log_(std::move(log)), prossima_(clock.nowHundredths()) {}

void Guardiano::sorveglia(std::unique_ptr<platform::WatchedProgram> copia) {
    const std::int64_t adesso = clock_.nowHundredths();
    if (!copia) {
        if (!copia_) prossima_ = adesso;
        return;
    }
    // The copy this guardian started announces itself once it holds the folder.
    if (copia_ && copia_->id() == copia->id()) return;
    copia_ = std::move(copia);
    finePulita_ = false;
    silenzio_.risposta(adesso);
    prossima_ = adesso + kGuardianoIntervalloPing;
}

// The copy ends right after it says so: nothing is left to watch. With no copy watched, the
// one that says so is the copy that held the folder.
void Guardiano::finePulita(std::uint32_t id) {
    if (copia_ && copia_->id() != id) return;
    finePulita_ = true;
    finito_ = true;
}

void Guardiano::esegui() {
    if (finito_ || arreso()) return;
    if (!copia_) {
        controllaLaCartella();
        return;
    }
    if (const auto codice = copia_->ended()) {
        fineDellaCopia(*codice);
    } else if (clock_.nowHundredths() >= prossima_) {
        chiedeSeRisponde();
    }
}

void Guardiano::fineDellaCopia(std::uint32_t codice) {
    copia_.reset();
    prossima_ = clock_.nowHundredths() + kGuardianoAttesaCartella;
    switch (dopoLaFine(finePulita_, sessioneInChiusura_, copie_.folderHeld())) {
    case DopoLaFine::Termina: finito_ = true; break;
    case DopoLaFine::Attendi: break;
    case DopoLaFine::Riavvia: riavvia("terminato senza chiusura regolare (codice di uscita " + esadecimale(codice) + ")"); break;
    }
}

// No copy watched: one that holds the folder without having announced itself may still do so;
// once none holds it, the program is started again.
void Guardiano::controllaLaCartella() {
    const std::int64_t adesso = clock_.nowHundredths();
    if (adesso < prossima_) return;
    if (sessioneInChiusura_) {
        prossima_ = adesso + kGuardianoAttesaCartella;
        return;
    }
    if (copie_.folderHeld()) {
        prossima_ = adesso + kGuardianoAttesaCartella;
        return;
    }
    riavvia("non in funzione");
}

void Guardiano::chiedeSeRisponde() {
    const bool risponde = copia_->answers();
    const std::int64_t adesso = clock_.nowHundredths();
    if (risponde) {
        silenzio_.risposta(adesso);
    } else {
        silenzio_.nessunaRisposta(adesso);
        if (silenzio_.troppoLungo()) {
            bloccata();
            return;
        }
    }
    prossima_ = adesso + kGuardianoIntervalloPing;
}

// A hung program is a crash: what it was doing is kept in a report before it is ended.
void Guardiano::bloccata() {
    const std::optional<std::string> rapporto = copia_->writeHangReport();
    copia_->end(kCodiceBloccato);
    copia_.reset();
    riavvia("bloccato: la finestra non risponde da " + std::to_string(kGuardianoSilenzioMassimo / 100) +
            " secondi, " + (rapporto ? "rapporto in " + *rapporto : std::string("rapporto non scritto")));
}

void Guardiano::riavvia(const std::string& perche) {
    const std::int64_t adesso = clock_.nowHundredths();
    prossima_ = adesso + kGuardianoAttesaCartella;
    if (!copie_.canStart()) {
        scrivi("Pontix " + perche + ", ma Pontix.exe non c'\xE8 pi\xF9: nessun riavvio");
        finito_ = true;
        return;
    }
    if (!limite_.consenti(adesso)) {
        resa_ = "Pontix " + perche + "; riavviato gi\xE0 " + std::to_string(limite_.massimi()) + " volte negli ultimi " +
                std::to_string(kGuardianoFinestraRiavvii / 6000) + " minuti, non viene pi\xF9 riavviato";
        scrivi(resa_);
        return;
    }
    std::unique_ptr<platform::WatchedProgram> nuova = copie_.start();
    if (!nuova) {
        // Tried again once the wait is over, within the same bound.
        scrivi("Pontix " + perche + ", riavvio non riuscito: " + copie_.failureText());
        return;
    }
    scrivi("Pontix " + perche + ", riavviato");
    sorveglia(std::move(nuova));
}

void Guardiano::scrivi(const std::string& testo) { log_("Guardiano: " + testo); }

}  // namespace pontix::program

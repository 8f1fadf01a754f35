#include "program/Avvisi.h"

#include <algorithm>

#include "program/StoricoLavori.h"

namespace pontix::program {

// What start-up set aside is told once, as a count, and says nothing of a device; a job sent
// again by hand says nothing of its device either, until its device has tried it.
void Avvisi::registra(const core::Lavoro& lavoro) {
    if (lavoro.risultato == core::Risultato::AccantonatoAllAvvio || lavoro.risultato == core::Risultato::Rimandato)
        return;
    if (core::riuscito(lavoro.risultato)) {
        cancella(*lavoro.dispositivo);
    } else {
        segnala(*lavoro.dispositivo, testoAvviso(lavoro));
    }
}

void Avvisi::informa(const std::string& text) { ctx_.services.shell.balloon(kTitoloAvvisi, text); }

void Avvisi::segnala(const core::DescrizioneDispositivo& dispositivo, const std::string& text,
                     const std::string& cosaFare) {
    const bool unchanged = !attivi_.empty() && attivi_.back().dispositivo == &dispositivo && attivi_.back().testo == text;
    if (!unchanged) {
        togli(dispositivo);
        attivi_.push_back({&dispositivo, text});
        aggiornaIcona();
    }
    const std::int64_t now = ctx_.services.clock.nowHundredths();
    const auto last = ultimoBalloon_.find(&dispositivo);
    if (last != ultimoBalloon_.end() && now - last->second < kBalloonStessoDispositivoCentesimi) return;
    ultimoBalloon_[&dispositivo] = now;
    ctx_.services.shell.balloon(kTitoloAvvisi, cosaFare.empty() ? text : text + ". " + cosaFare);
}

void Avvisi::cancella(const core::DescrizioneDispositivo& dispositivo) {
    if (togli(dispositivo)) aggiornaIcona();
}

bool Avvisi::togli(const core::DescrizioneDispositivo& dispositivo) {
    const auto found = std::find_if(attivi_.begin(), attivi_.end(),
                                    [&](const Attivo& a) { return a.dispositivo == &dispositivo; });
    if (found == attivi_.end()) return false;
    attivi_.erase(found);
    return true;
}

void Avvisi::aggiornaIcona() {
    if (attivi_.empty()) {
        ctx_.services.shell.clearTrouble();
    } else {
        ctx_.services.shell.showTrouble(attivi_.back().testo);
    }
}

}  // namespace pontix::program

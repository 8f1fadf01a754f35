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

void Avvisi::segnala(const core::DescrizioneDispositivo& dispositivo, const std::string& text) {
    const bool unchanged = !attivi_.empty() && attivi_.back().dispositivo == &dispositivo && attivi_.back().testo == text;
    if (!unchanged) {
        const bool nuovo = testoDi(dispositivo) != text;
        togli(dispositivo);
        attivi_.push_back({&dispositivo, text});
        aggiornaIcona();
        if (nuovo && osservatore_) osservatore_(dispositivo, text);
    }
    const std::int64_t now = ctx_.services.clock.nowHundredths();
    const auto last = ultimoBalloon_.find(&dispositivo);
    if (last != ultimoBalloon_.end() && now - last->second < kBalloonStessoDispositivoCentesimi) return;
    ultimoBalloon_[&dispositivo] = now;
    ctx_.services.shell.balloon(kTitoloAvvisi, text);
}

void Avvisi::cancella(const core::DescrizioneDispositivo& dispositivo) {
    if (!togli(dispositivo)) return;
    aggiornaIcona();
    if (osservatore_) osservatore_(dispositivo, std::nullopt);
}

std::optional<std::string> Avvisi::testoDi(const core::DescrizioneDispositivo& dispositivo) const {
    for (const Attivo& a : attivi_)
        if (a.dispositivo == &dispositivo) return a.testo;
    return std::nullopt;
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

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
        const std::optional<std::string> before = togli(dispositivo);
        attivi_.push_back({&dispositivo, text});
        aggiornaIcona();
        if (before != text) racconta(dispositivo, text);
    }
    if (balloon_.consenti(dispositivo, ctx_.services.clock.nowHundredths())) ctx_.services.shell.balloon(kTitoloAvvisi, text);
}

void Avvisi::cancella(const core::DescrizioneDispositivo& dispositivo) {
    if (!togli(dispositivo)) return;
    aggiornaIcona();
    racconta(dispositivo, std::nullopt);
}

std::optional<std::string> Avvisi::togli(const core::DescrizioneDispositivo& dispositivo) {
    const auto found = std::find_if(attivi_.begin(), attivi_.end(),
                                    [&](const Attivo& a) { return a.dispositivo == &dispositivo; });
    if (found == attivi_.end()) return std::nullopt;
    std::string testo = std::move(found->testo);
    attivi_.erase(found);
    return testo;
}

void Avvisi::racconta(const core::DescrizioneDispositivo& dispositivo, const std::optional<std::string>& testo) {
    if (osservatore_) osservatore_(dispositivo, testo);
}

void Avvisi::aggiornaIcona() {
    if (attivi_.empty()) {
        ctx_.services.shell.clearTrouble();
    } else {
        ctx_.services.shell.showTrouble(attivi_.back().testo);
    }
}

}  // namespace pontix::program

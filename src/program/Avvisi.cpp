/*
 * Turns job results and direct reports into the tray icon's warning, balloons and calls to one
 * listener. A failed or set-aside job first updates the list of standing warnings, and only then
 * is its balloon decided, so a balloon held back never delays the icon. Devices are told apart by
 * the address of their description, which must therefore stay valid while it is kept here.
 * Set-aside jobs that were only counted wait for a later `fineTurno`.
 */
#include "program/Avvisi.h"

#include <algorithm>

#include "program/StoricoLavori.h"

namespace pontix::program {

// What start-up set aside is told once, as a count, and says nothing of a device; a job sent
// again by hand says nothing of its device either, until its device has tried it.
void Avvisi::registra(const core::Lavoro& lavoro) {
    using core::Risultato;
    if (lavoro.risultato == Risultato::AccantonatoAllAvvio || lavoro.risultato == Risultato::Rimandato) return;
    const core::DescrizioneDispositivo& dispositivo = *lavoro.dispositivo;
    if (core::riuscito(lavoro.risultato)) {
        cancella(dispositivo);
    } else if (lavoro.risultato == Risultato::Accantonato || lavoro.risultato == Risultato::AccantonatoDallIngresso) {
        accantonato(dispositivo, testoAvviso(lavoro));
    } else {
        segnala(dispositivo, testoAvviso(lavoro));
    }
}

void Avvisi::informa(const std::string& text) { ctx_.services.shell.balloon(kTitoloAvvisi, text); }

void Avvisi::segnala(const core::DescrizioneDispositivo& dispositivo, const std::string& text,
                     const std::string& cosaFare) {
    avvisa(dispositivo, text);
    const std::optional<std::int64_t> next = balloon_.prossimo(dispositivo);
    // Only the balloon is held back here: the icon and the listener already have the new text.
    if (next && ctx_.services.clock.nowHundredths() < *next) return;
    mostraBalloon(dispositivo, cosaFare.empty() ? text : text + ". " + cosaFare);
}

void Avvisi::accantonato(const core::DescrizioneDispositivo& dispositivo, const std::string& text) {
    avvisa(dispositivo, text);
    const std::int64_t now = ctx_.services.clock.nowHundredths();
    const auto found = accantonati_.find(&dispositivo);
    // While jobs are still untold a new one joins them even after the 200 hundredths, because
    // starting afresh here would reset their count to 0 and lose them. With a first job at 1000
    // and others at 1100 and 1150, the first has its balloon and `daDire` reaches 2; a turn ending
    // at 1200 tells both.
    if (found == accantonati_.end() || (found->second.daDire == 0 && now - found->second.detti >= kAccantonatiInsiemeCentesimi)) {
        accantonati_[&dispositivo] = {now, 0};
        mostraBalloon(dispositivo, text);
    } else {
        ++found->second.daDire;
    }
}

void Avvisi::fineTurno() {
    const std::int64_t now = ctx_.services.clock.nowHundredths();
    for (auto& [dispositivo, a] : accantonati_) {
        if (a.daDire == 0 || now - a.detti < kAccantonatiInsiemeCentesimi) continue;
        mostraBalloon(*dispositivo, nomeDispositivo(dispositivo) + ": " +
                                        (a.daDire == 1 ? std::string("un altro lavoro messo da parte")
                                                       : "altri " + std::to_string(a.daDire) + " lavori messi da parte") +
                                        " (vedere Ultimi lavori)");
        a = {now, 0};
    }
}

void Avvisi::avvisa(const core::DescrizioneDispositivo& dispositivo, const std::string& text) {
    // Only the newest warning can be skipped: an older one with the same text still moves to the
    // end, so the tooltip shows it, but the listener is not told again.
    const bool unchanged = !attivi_.empty() && attivi_.back().dispositivo == &dispositivo && attivi_.back().testo == text;
    if (unchanged) return;
    const std::optional<std::string> before = togli(dispositivo);
    attivi_.push_back({&dispositivo, text});
    aggiornaIcona();
    if (before != text) racconta(dispositivo, text);
}

void Avvisi::mostraBalloon(const core::DescrizioneDispositivo& dispositivo, const std::string& text) {
    // Set-aside balloons are counted too, so they can hold back a failure's balloon that follows.
    balloon_.conta(dispositivo, ctx_.services.clock.nowHundredths());
    ctx_.services.shell.balloon(kTitoloAvvisi, text);
}

void Avvisi::cancella(const core::DescrizioneDispositivo& dispositivo) {
    // A success on a device without a warning stops here, leaving icon and listener alone.
    if (!togli(dispositivo)) return;
    aggiornaIcona();
    racconta(dispositivo, std::nullopt);
}

std::optional<std::string> Avvisi::togli(const core::DescrizioneDispositivo& dispositivo) {
    const auto found = std::find_if(attivi_.begin(), attivi_.end(),
                                    [&](const Attivo& a) { return a.dispositivo == &dispositivo; });
    if (found == attivi_.end()) return std::nullopt;
    // Taken out before the erase, which invalidates `found`.
    std::string testo = std::move(found->testo);
    attivi_.erase(found);
    return testo;
}

void Avvisi::racconta(const core::DescrizioneDispositivo& dispositivo, const std::optional<std::string>& testo) {
    if (ascoltatore_) ascoltatore_(dispositivo, testo);
}

void Avvisi::aggiornaIcona() {
    if (attivi_.empty()) {
        ctx_.services.shell.clearTrouble();
    } else {
        // When the newest warning ends, the one before it takes over the tooltip.
        ctx_.services.shell.showTrouble(attivi_.back().testo);
    }
}

}  // namespace pontix::program

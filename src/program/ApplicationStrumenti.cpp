// The application's tools for the technician: "Verifica dispositivi" and "Pacchetto per
// l'assistenza", from the window with the settings in force, or from the command line beside a
// Pontix that may be running, with the settings as they stand in the file.
#include "program/Application.h"

#include "core/Absorb.h"
#include "program/PacchettoAssistenza.h"
#include "program/VerificaDispositivi.h"

namespace pontix::program {

core::Verifica Application::verifica(const core::ProvaPorta& provaPorta) {
    std::vector<std::string> avvisi = impostazioni_.avvisi();
    for (const std::unique_ptr<core::Dispositivo>& d : dispositivi_) {
        if (auto avviso = d->avviso()) avvisi.push_back(*avviso);
    }
    return verificaDispositivi(ctx_, dispositivi_, avvisi, provaPorta);
}

// Its devices' ports run on this thread: one that is open now belongs to a job of theirs, and
// one that is closed is opened and closed again before any of them can look at it.
platform::PortState Application::provaPorta(int numero, const std::string& impostazioni) {
    for (const core::PortaSeriale& p : ctx_.services.porte) {
        if (p.porta->isOpen() && p.porta->portNumber() == numero) return platform::PortState::HeldHere;
    }
    if (ctx_.services.sonda == nullptr) return platform::PortState::NotAsked;
    return ctx_.services.sonda->probe(numero, impostazioni);
}

bool Application::pacchettoAssistenza(platform::Cabinet& cabinet, const std::string& file,
                                       const core::ProvaPorta& provaPorta) {
    const core::Verifica controlli = verifica(provaPorta);
    const std::string testo = descrizione();
    return scriviPacchetto(ctx_, cabinet, file,
                           {testo, storico_.testo(), testoVerifica(controlli, testo, ctx_.services.clock.localTime())});
}

void Application::leggiSenzaAvviare() {
    ctx_.cfg.IniPath = iniDelProgramma(ctx_.paths);
    core::absorb("leggiSenzaAvviare: CaricaConfigurazione", [&] { impostazioni_.CaricaConfigurazione(); });
    core::absorb("leggiSenzaAvviare: rileggiDalLog", [&] { storico_.rileggiDalLog(); });
}

}  // namespace pontix::program

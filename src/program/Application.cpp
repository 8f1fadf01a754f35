#include "program/Application.h"

#include <algorithm>

#include "core/Absorb.h"
#include "core/Version.h"
#include "program/ChiaviCambiate.h"
#include "program/Dispositivi.h"

namespace pontix::program {

using core::absorb;
using core::Configurazione;
using core::Valore;

namespace {

// What a start without Gestaro's file did, and what the technician does about it.
std::string avvisoIniGestaroMancante(const std::string& cartella) {
    return std::string(kGestaro.nome) + ": _Local.ini non trovato in " + cartella + ", nessuna impostazione presa";
}
constexpr const char* kCosaFareIniGestaroMancante =
    "Restano quelle di Pontix: correggere la Cartella di Lavoro Gestaro, o togliere Settaggi come Gestaro, e salvare";

}  // namespace

Application::Application(core::Context& context, std::int64_t ricaduta)
    : Application(context, creaDispositivi(context), ricaduta) {}

Application::Application(core::Context& context, DispositiviAlLavoro dispositivi, std::int64_t ricaduta)
    : ctx_(context),
      sessione_(context),
      log_(context),
      storico_(context, log_),
      avvisi_(context),
      eventi_(context),
      accantonati_(context, storico_),
      dispositivi_(std::move(dispositivi)),
      impostazioni_(context, dispositivi_),
      gestaro_(context),
      corsie_(context.services.clock, &context.osservatorio),
      metriche_(context, dispositivi_, storico_) {
    aggiungiCorsie(corsie_, dispositivi_, ricaduta);
    notiziario_.ascolta(metriche_);
    ctx_.diario.ascolta([this](const core::Lavoro& lavoro) {
        storico_.registra(lavoro);
        eventi_.registra(lavoro);
        avvisi_.registra(lavoro);
        notiziario_.lavoro(lavoro);
    });
    avvisi_.ascolta([this](const core::DescrizioneDispositivo& chi, const std::optional<std::string>& testo) {
        eventi_.avviso(chi, testo);
        notiziario_.avviso(chi, testo);
    });
    // A log that cannot be written (a full disk) is told in the tray; the history keeps its
    // entries meanwhile.
    log_.ascolta([this](const std::optional<std::string>& guasto) {
        if (guasto) {
            avvisi_.segnala(kProgramma, "Pontix.log non scritto: " + *guasto);
        } else {
            avvisi_.cancella(kProgramma);
        }
    });
}

void Application::Form_Load() {
    ctx_.cfg.IniPath = iniDelProgramma(ctx_.paths);
    // First of all, so that a crash from here on, in the start-up too, shows at the next start.
    absorb("Form_Load: sessione", [&] { sessione_.inizia(); });
    absorb("Form_Load: rileggiDalLog", [&] { storico_.rileggiDalLog(); });
    absorb("Form_Load: rimuoviIniTemporaneo", [&] { rimuoviIniTemporaneo(); });
    scriviFlagIniziali();
    absorb("Form_Load: rimuoviAccantonatiScaduti", [&] { rimuoviAccantonatiScaduti(ctx_); });
    const LavoriRimasti rimasti = accantonaLavoriRimasti(
        ctx_, [this](const CartellaDiLavoro& c, const std::string& nome) { return sessione_.daLasciare(c.cartella, nome); });
    {
        // The routines read the same keys of the same files again and again: a file is read once
        // until it is written or another is read, and a write reads it as it is then.
        const core::ProfileStore::ReadOnce once(ctx_.ini);
        absorb("Form_Load: leggiGestaroSetting", [&] { leggiGestaroSetting(ctx_); });
        const PrimaDelCambio primaDelleRoutine(ctx_);
        chiamaRoutineDiAvvio();
        absorb("Form_Load: rigaAvvio", [&] {
            if (const auto riga = rigaAvvio(primaDelleRoutine)) log_.scrivi(*riga);
        });
        absorb("Form_Load: CaricaConfigurazione", [&] { impostazioni_.CaricaConfigurazione(); });
    }
    notiziario_.impostazioni();
    rifaiOsservazioni();
    cmdNascondi_Click();
    avvisaLavoriAccantonati(rimasti.accantonati);
    avvisaLavoriLasciati(rimasti.lasciati);
    absorb("Form_Load: avvisaImpostazioni", [&] { avvisaImpostazioni(); });
    absorb("Form_Load: verificaIniGestaro", [&] { verificaIniGestaro(); });
    const std::string avvio = "Avvio: " + descrizione() + sessione_.notaAvvio();
    log_.scrivi(avvio);
    absorb("Form_Load: eventi", [&] { eventi_.avvio(descrizione(), sessione_); });
    notiziario_.avvio(avvio);
}

std::string Application::descrizione() const {
    std::string devices;
    for (const core::DescrizioneDispositivo* d : dispositiviNelLog()) {
        const core::Dispositivo* alLavoro = dispositivo(*d);
        const auto inUso = alLavoro ? alLavoro->inUso() : std::nullopt;
        if (!inUso) continue;
        if (!devices.empty()) devices += ", ";
        devices += std::string(d->nome) + " (" + *inUso + ")";
    }
    return std::string(kNomeProgramma) + " versione " + kVersione + ", cartella " + ctx_.paths.programFolder +
           ", dispositivi attivi: " + (devices.empty() ? "nessuno" : devices);
}

void Application::cmdSalva_Click() {
    // The window tells that the save went, the log what it changed; a save the file refused is
    // never told as done.
    const PrimaDelCambio prima(ctx_);
    const bool salvata =
        absorb("cmdSalva_Click: SalvaConfigurazione", [&] { impostazioni_.SalvaConfigurazione(); }) && prima.tuttoScritto();
    notaSalvataggio_ = notaDiSalvataggio(salvata, ctx_.services.clock.localTime());
    absorb("cmdSalva_Click: rigaSalvataggio", [&] { log_.scrivi(rigaSalvataggio(salvata, prima)); });
    notiziario_.impostazioni();
    rifaiOsservazioni();
    absorb("cmdSalva_Click: avvisaImpostazioni", [&] { avvisaImpostazioni(); });
    absorb("cmdSalva_Click: verificaIniGestaro", [&] { verificaIniGestaro(); });
}

// Told in the tray and in the log, where a technician looks later.
void Application::avvisaLavoriAccantonati(int count) {
    if (count == 0) return;
    const std::string text = count == 1 ? "1 lavoro non stampato messo da parte"
                                        : std::to_string(count) + " lavori non stampati messi da parte";
    avvisi_.informa(text);
    log_.scrivi("Avvio: " + text);
}

// What a clean end left waiting in the outboxes goes on, in its order: the log says why nothing
// of it was set aside.
void Application::avvisaLavoriLasciati(int count) {
    if (count == 0) return;
    log_.scrivi("Avvio: " + (count == 1 ? std::string("1 lavoro lasciato in attesa alla chiusura, da consegnare")
                                        : std::to_string(count) + " lavori lasciati in attesa alla chiusura, da consegnare"));
}

// A setting that cannot work as written is told once a load, in the tray and in the log, rather
// than found out from the jobs it loses.
void Application::avvisaImpostazioni() {
    std::vector<std::string> avvisi = impostazioni_.avvisi();
    for (const std::unique_ptr<core::Dispositivo>& d : dispositivi_) {
        if (auto avviso = d->avviso()) avvisi.push_back(*avviso);
    }
    for (const std::string& text : avvisi) {
        avvisi_.informa(text);
        log_.scrivi("Impostazioni: " + text);
    }
}

// A mistyped Gestaro folder takes nothing over, unseen but for this: told in the tray and in
// the log, with what to do.
void Application::verificaIniGestaro() {
    const Configurazione& cfg = ctx_.cfg;
    if (cfg.Gestaro_Setting && !core::iniGestaroPresente(ctx_)) {
        const std::string text = avvisoIniGestaroMancante(cfg.GestaroFolder);
        avvisi_.segnala(kGestaro, text, kCosaFareIniGestaroMancante);
        log_.scrivi("Impostazioni: " + text + ". " + kCosaFareIniGestaroMancante);
    } else {
        avvisi_.cancella(kGestaro);
    }
}

// A save cut short by a hard stop leaves its new contents beside the INI file; the file itself
// is whole (old or new), so what is beside it is only in the way.
void Application::rimuoviIniTemporaneo() {
    platform::Files& files = ctx_.services.files;
    const std::string temporary = ctx_.cfg.IniPath + platform::kTemporarySuffix;
    if (files.fileExists(temporary)) files.remove(temporary);
}

void Application::scriviFlagIniziali() {
    for (const core::ChiaveIni& chiave : chiaviIni()) {
        if (chiave.scrittori == core::HandShake) ctx_.ini.ScriviValore(chiave.nome, Valore::intero(true), ctx_.cfg.IniPath);
    }
}

// Gestaro's folder first; then each device's routines in the order of the list, with Gestaro's FTP
// and connection settings taken over in their place among them.
void Application::chiamaRoutineDiAvvio() {
    absorb("chiamaRoutineDiAvvio: Dir_StartUP_Gestaro", [&] { gestaro_.Dir_StartUP_Gestaro(); });
    bool connessioniFatte = false;
    const auto connessioni = [&] {
        connessioniFatte = true;
        absorb("chiamaRoutineDiAvvio: FTP_StartUP_Gestaro", [&] { gestaro_.FTP_StartUP_Gestaro(); });
        absorb("chiamaRoutineDiAvvio: WEB_StartUP_Gestaro", [&] { gestaro_.WEB_StartUP_Gestaro(); });
    };
    for (const std::unique_ptr<core::Dispositivo>& d : dispositivi_) {
        if (!connessioniFatte && avvioDopoLeConnessioni(d->descrizione())) connessioni();
        d->avvio();
    }
    if (!connessioniFatte) connessioni();
}

// What only the window shows is made ready once, when it is first opened.
void Application::primaApertura() {
    if (apertaUnaVolta_) return;
    apertaUnaVolta_ = true;
    for (const std::unique_ptr<core::Dispositivo>& d : dispositivi_) d->primaApertura();
}

void Application::stampaDiProva(const core::DescrizioneDispositivo& descrizione) {
    if (core::Dispositivo* d = dispositivo(descrizione)) d->stampaDiProva();
}

core::Dispositivo* Application::dispositivo(const core::DescrizioneDispositivo& descrizione) const {
    for (const std::unique_ptr<core::Dispositivo>& d : dispositivi_)
        if (&d->descrizione() == &descrizione) return d.get();
    return nullptr;
}

void Application::Esci() {
    for (const std::unique_ptr<core::Dispositivo>& d : dispositivi_) absorb("Esci", [&] { d->allUscita(); });
    const auto answer = ctx_.services.messages.show("Chiudere il programma", platform::MessageButtons::YesNo);
    if (answer == platform::MessageAnswer::Yes) {
        chiudiAFineLavoro();
    } else {
        cmdNascondi_Click();
    }
}

// The jobs in flight finish first, each device stopping after the job in hand; what is left
// waits in the working folders for the next start.
void Application::chiudiAFineLavoro() {
    corsie_.ferma();
    chiusura_ = true;
    if (corsie_.inCorso()) ctx_.services.shell.hideMainWindow();
    chiudiSeLibero();
}

std::int64_t Application::chiusuraInArrivo() {
    corsie_.ferma();
    return corsie_.attesaMassima();
}

void Application::chiudiSeLibero() {
    if (!chiusura_ || corsie_.inCorso()) return;
    chiusura_ = false;
    finito_ = true;
    ctx_.services.shell.unloadMainWindow();
}

void Application::esegui() {
    corsie_.esegui();
    avvisi_.fineTurno();
    eventi_.esegui();
    if (!finito_) metriche_.esegui();
    chiudiSeLibero();
}

std::optional<std::int64_t> Application::prossimaScadenza() const {
    const std::optional<std::int64_t> dispositivi = corsie_.prossimaScadenza();
    const std::optional<std::int64_t> evento = eventi_.prossimaScadenza();
    // While a close waits for the jobs in flight the file goes on being written; once they are
    // done the window goes, and its unload writes the last one.
    const std::optional<std::int64_t> metriche = finito_ ? std::nullopt : metriche_.prossimaScadenza();
    std::optional<std::int64_t> prima = dispositivi;
    for (const std::optional<std::int64_t>& scadenza : {evento, metriche})
        if (scadenza && (!prima || *scadenza < *prima)) prima = scadenza;
    return prima;
}

void Application::Form_Unload() {
    absorb("Form_Unload: log", [&] {
        const std::string chiusura = "Chiusura: " + descrizione();
        log_.scrivi(chiusura);
        notiziario_.chiusura(chiusura);
    });
    absorb("Form_Unload: eventi", [&] { eventi_.chiusura(descrizione()); });
    absorb("Form_Unload: sessione", [&] { sessione_.chiudi(); });
    ctx_.services.shell.removeTrayIcon();
}

void Application::cmdNascondi_Click() {
    ctx_.services.shell.hideMainWindow();
    ctx_.services.shell.addTrayIcon();
}

// A folder that cannot be watched now is tried again at the device's looks.
void Application::rifaiOsservazioni() {
    absorb("rifaiOsservazioni", [&] { corsie_.rifaiOsservazioni(); });
}

}  // namespace pontix::program

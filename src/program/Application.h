#pragma once
// The program below its window: start-up, the settings, the devices' lanes and shutdown.
// The window layer forwards its events here and mirrors the settings form.
#include <cstdint>
#include <optional>

#include "core/Absorb.h"
#include "core/Context.h"
#include "core/Corsie.h"
#include "core/PresaDaGestaro.h"
#include "core/Verifica.h"
#include "platform/Cabinet.h"
#include "program/AccantonaAvvio.h"
#include "program/Dispositivi.h"
#include "program/Avvisi.h"
#include "program/LavoriAccantonati.h"
#include "program/LogProgramma.h"
#include "program/Metriche.h"
#include "program/Notiziario.h"
#include "program/RegistroEventi.h"
#include "program/Sessione.h"
#include "program/StoricoLavori.h"
#include "core/Impostazioni.h"

namespace pontix::program {

// The program's own INI file, beside its executable.
inline std::string iniDelProgramma(const core::SystemPaths& paths) { return paths.programFolder + "\\_Pontix.ini"; }

class Application {
public:
    // A device with nothing left, whose places are all watched, looks again `ricaduta` after its
    // last look unless a change wakes it before.
    explicit Application(core::Context& context, std::int64_t ricaduta = kIntervalloPolling);
    // With the devices made by the caller (the tests keep their typed devices).
    Application(core::Context& context, DispositiviAlLavoro dispositivi, std::int64_t ricaduta = kIntervalloPolling);

    // Before the start-up: this start is the guardian's, after a crash or a hang.
    void riavviatoDalGuardiano() { metriche_.riavviato(); }
    // The main window's load handler: the whole start-up, before the window is ever shown.
    void Form_Load();
    // The main window is opened for the first time: what only the window shows is made ready.
    void primaApertura();
    // Menu "File" -> "Esci": asks, then ends the program or goes back to the tray.
    void Esci();
    // The main window's unload handler, however the window goes. Every way it goes is a clean
    // end ("Esci", the close message, the session ending): what the outboxes hold is kept for
    // the next start.
    void Form_Unload();
    // Button "NASCONDI".
    void cmdNascondi_Click();
    void cmdSalva_Click();
    // A device's test print, from the button in its frame ("Command1", the courtesy printer's).
    void stampaDiProva(const core::DescrizioneDispositivo& descrizione);
    // The program's loop: every device whose time has come has its turn; after "Esci", the
    // window goes once no job is in flight.
    void esegui();
    // Ends the program once no job is on its way: no device starts another, and one with a
    // backlog stops after the job in hand.
    void chiudiAFineLavoro();
    // A close is coming (the installer's message), maybe once a question on screen is answered:
    // no device starts another job from now on. How much longer the jobs in hand may take, in
    // hundredths, which the installer waits for before it would end the program by force.
    std::int64_t chiusuraInArrivo();
    // When a device falls due next, an event held back or the metrics file; nothing when none will.
    std::optional<std::int64_t> prossimaScadenza() const;
    // The devices' lanes alone, without what else the loop runs.
    const core::Corsie& corsie() const { return corsie_; }

    core::Context& context() { return ctx_; }
    LogProgramma& log() { return log_; }
    const StoricoLavori& storico() const { return storico_; }
    const Avvisi& avvisi() const { return avvisi_; }
    LavoriAccantonati& accantonati() { return accantonati_; }
    // What happens to the devices, for whoever watches the till from afar: listen here.
    Notiziario& notiziario() { return notiziario_; }
    Metriche& metriche() { return metriche_; }
    // The settings load and save, with every device's part.
    core::Impostazioni& impostazioni() { return impostazioni_; }
    // What the window tells of the last save, "Configurazione salvata alle 10:22:05"; empty
    // before the first.
    const std::string& notaSalvataggio() const { return notaSalvataggio_; }
    // "Pontix versione 1.4.0, cartella C:\Pontix, dispositivi attivi: ...", for the log.
    std::string descrizione() const;

    // "Strumenti" -> "Verifica dispositivi", with the settings in force: a serial port is tried
    // through `provaPorta` (ApplicationStrumenti.cpp, as the three below).
    core::Verifica verifica(const core::ProvaPorta& provaPorta);
    // A serial port as this Pontix sees it: held open by one of its devices, or else tried.
    platform::PortState provaPorta(int numero, const std::string& impostazioni);
    // "Strumenti" -> "Pacchetto per l'assistenza": the cabinet written to `file`.
    bool pacchettoAssistenza(platform::Cabinet& cabinet, const std::string& file, const core::ProvaPorta& provaPorta);
    // For the command line, beside a Pontix that may run from the same folder: the settings and
    // the history read as they stand, and nothing written, made or taken.
    void leggiSenzaAvviare();

private:
    void rimuoviIniTemporaneo();
    void scriviFlagIniziali();
    void avvisaLavoriAccantonati(int count);
    void avvisaLavoriLasciati(int count);
    void avvisaImpostazioni();
    void verificaIniGestaro();
    void chiamaRoutineDiAvvio();
    void chiudiSeLibero();
    void rifaiOsservazioni();
    // The device at work that `descrizione` describes; nullptr when it is not among them.
    core::Dispositivo* dispositivo(const core::DescrizioneDispositivo& descrizione) const;

    core::Context& ctx_;
    // How the previous run ended, and this one's mark: read and written first at the start,
    // written last at a clean end.
    Sessione sessione_;
    bool apertaUnaVolta_ = false;
    LogProgramma log_;
    StoricoLavori storico_;
    Avvisi avvisi_;
    // The Windows event log's part: the start and end, the devices' states, the set-aside jobs.
    RegistroEventi eventi_;
    LavoriAccantonati accantonati_;
    // Each with its settings; the settings' parts and the lanes below use them.
    DispositiviAlLavoro dispositivi_;
    core::Impostazioni impostazioni_;
    core::PresaDaGestaro gestaro_;
    // The devices' lanes, each with its own delivery.
    core::Corsie corsie_;
    Notiziario notiziario_;
    Metriche metriche_;
    bool chiusura_ = false;  // "Esci" answered Yes: the window goes once no job is in flight
    std::string notaSalvataggio_;
    bool finito_ = false;    // the window was told to go: nothing more runs
};

}  // namespace pontix::program

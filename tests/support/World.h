/*
 * Wires the program's context, devices and application to the doubles of TestServices, with one
 * temporary folder serving as both system paths. Construction follows the members: the folder
 * gives the context its files and paths, the context is used to create the devices, and the
 * application takes their list. The configuration accessors go through pointers to those devices,
 * so they hold only while the application lives.
 */
#pragma once
// A whole program below its window, wired to test doubles and a temporary program folder.
#include "core/Context.h"
#include "courtesy/DispositivoPreconto.h"
#include "display/DispositivoDisplay.h"
#include "fiscal/DispositivoMisuratore.h"
#include "program/Application.h"
#include "receipt/DispositivoRicevute.h"
#include "support/FailureHook.h"
#include "support/ProgramLoop.h"
#include "support/TestFolder.h"
#include "support/TestServices.h"

namespace pontix::testing {

struct World : FailureHook, TestServices {
    explicit World(platform::NumberFormat numbers = platform::kItalianNumbers)
        : TestServices(numbers),
          context(services(folder.files()), core::SystemPaths{folder.path(), folder.path()}),
          app(context, dispositivi()) {
        context.cfg.IniPath = ini();
    }

    // A round of every device's look on the program's loop, the clock slept on through its waits.
    void round() { runRound(app, app.corsie(), clock, program::kIntervalloPolling); }

    std::string ini() const { return folder / "_Pontix.ini"; }
    core::ProfileStore& store() { return context.ini; }
    core::Configurazione& cfg() { return context.cfg; }
    core::SettingsForm& form() { return context.form; }
    display::ConfigurazioneDisplay& cfgDisplay() { return dispositivoDisplay->cfg(); }
    fiscal::ConfigurazioneMisuratore& cfgMisuratore() { return dispositivoMisuratore->cfg(); }
    courtesy::ConfigurazionePreconto& cfgPreconto() { return dispositivoPreconto->cfg(); }
    receipt::ConfigurazioneRicevute& cfgRicevute() { return dispositivoRicevute->cfg(); }

    // The program's devices, the typed ones kept here.
    program::DispositiviAlLavoro dispositivi() {
        // Runs once, while `app` is being initialised. Another call would turn the four pointers
        // to devices that `app` does not hold.
        program::DispositiviAlLavoro elenco = program::creaDispositivi(context);
        dispositivoDisplay = &program::tipizzato<display::DispositivoDisplay>(elenco, context);
        dispositivoMisuratore = &program::tipizzato<fiscal::DispositivoMisuratore>(elenco, context);
        dispositivoPreconto = &program::tipizzato<courtesy::DispositivoPreconto>(elenco, context);
        dispositivoRicevute = &program::tipizzato<receipt::DispositivoRicevute>(elenco, context);
        return elenco;
    }

    TestFolder folder;
    core::Context context;
    // Owned by `app`.
    display::DispositivoDisplay* dispositivoDisplay = nullptr;
    fiscal::DispositivoMisuratore* dispositivoMisuratore = nullptr;
    courtesy::DispositivoPreconto* dispositivoPreconto = nullptr;
    receipt::DispositivoRicevute* dispositivoRicevute = nullptr;
    // Has to stay below the four pointers: its initialiser calls dispositivi(), which fills them,
    // and members are initialised in declaration order. Declared above them, their `= nullptr`
    // would run afterwards and wipe them. Being last, it is also destroyed before the context and
    // the folder.
    program::Application app;
};

}  // namespace pontix::testing

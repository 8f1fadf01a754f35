/*
 * Ties the subsystems to one shared context and runs them from the window's events: load, timer
 * tick, hide, exit and unload. Loading goes in a fixed order: the INI path, the flags written
 * through it, the work folders, the takeover setting, the start-up routines, and only then the
 * configuration. Steps run through `absorb`, so one that throws is skipped and the next still
 * runs.
 */
#include "core/Application.h"

#include "core/Absorb.h"

namespace pontix::core {

// The lambdas reach the other members through `this` only when they are called, so the transfer
// and the polling start deliveries without holding the delivery objects themselves.
Application::Application(Context& context)
    : ctx_(context),
      settings_(context),
      gestaro_(context),
      displaySettings_(context),
      fiscalSettings_(context),
      receiptSettings_(context),
      courtesySettings_(context),
      displayOutput_(context),
      fiscalDelivery_(context),
      receiptPrinting_(context),
      preconto_(context),
      transfer_(context, [this](const std::string& job) { fiscalDelivery_.LanciaFileMF(job); },
                [this](const std::string& job) { preconto_.LanciaFileCort(job); }),
      polling_(context, [this] { displayOutput_.LanciaFileDLY(); }, transfer_,
               [this] { receiptPrinting_.LanciaFileRF(); }) {}

void Application::Form_Load() {
    Configurazione& cfg = ctx_.cfg;
    // Set before anything else, since the flags written next already go to this path.
    cfg.IniPath = ctx_.paths.programFolder + "\\_Pontix.ini";
    scriviFlagIniziali();
    for (const char* folder : kCartelleDiLavoro) {
        absorb([&] { preparaCartella(ctx_.paths.programFolder + folder); });
    }
    absorb([&] { leggiGestaroSetting(ctx_); });
    chiamaRoutineDiAvvio();
    absorb([&] { settings_.CaricaConfigurazione(); });
    cmdNascondi_Click();
}

void Application::scriviFlagIniziali() {
    for (const char* key : {"MF_Vuoto", "RF_Vuoto", "Cort_Vuoto"}) {
        absorb([&] { ctx_.ini.ScriviValore(key, Valore::intero(true), ctx_.cfg.IniPath); });
    }
}

// Work left from the previous run is discarded; subfolders are left alone. A name taken by a
// file is left as it is.
void Application::preparaCartella(const std::string& folder) {
    platform::Files& files = ctx_.services.files;
    if (!files.entryExists(folder)) {
        files.createFolder(folder);
        return;
    }
    if (!files.folderExists(folder)) return;
    for (const std::string& name : files.listFiles(folder)) {
        // Absorbed file by file, so one that cannot be deleted does not keep the rest in the
        // folder.
        absorb([&] { files.remove(folder + "\\" + name); });
    }
}

void Application::chiamaRoutineDiAvvio() {
    absorb([&] { gestaro_.Dir_StartUP_Gestaro(); });
    absorb([&] { displaySettings_.DLY_StartUP_Valori(); });
    absorb([&] { displaySettings_.DLY_StartUP_Gestaro(); });
    absorb([&] { fiscalSettings_.MF_StartUP_Valori(); });
    absorb([&] { fiscalSettings_.MF_StartUP_Gestaro(); });
    absorb([&] { gestaro_.FTP_StartUP_Gestaro(); });
    absorb([&] { gestaro_.WEB_StartUP_Gestaro(); });
    absorb([&] { receiptSettings_.RF_StartUP_Valori(); });
    absorb([&] { courtesySettings_.Cort_StartUP_Valori(); });
    absorb([&] { courtesySettings_.Cort_StartUP_Gestaro(); });
}

void Application::Esci() {
    Services& s = ctx_.services;
    absorb([&] {
        if (s.MSComm1.isOpen()) s.MSComm1.close();
    });
    // Any answer but Yes leaves the program running, hidden behind its tray icon.
    const auto answer = s.messages.show("Chiudere il programma", platform::MessageButtons::YesNo);
    if (answer == platform::MessageAnswer::Yes) {
        s.shell.unloadMainWindow();
    } else {
        cmdNascondi_Click();
    }
}

void Application::Form_Unload() {
    absorb([&] { ctx_.services.shell.removeTrayIcon(); });
}

void Application::cmdNascondi_Click() {
    // Two separate steps: the tray icon is added even when hiding the window fails.
    absorb([&] { ctx_.services.shell.hideMainWindow(); });
    absorb([&] { ctx_.services.shell.addTrayIcon(); });
}

void Application::Timer1_Timer() { polling_.Timer1_Timer(); }

}  // namespace pontix::core

// Pontix.exe: wires the Win32 platform services to the application object and runs the
// program's loop: the main window's messages and the devices' turns, on one thread.
#include <windows.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "app/win32/CommandForm.h"
#include "app/win32/Guardian.h"
#include "app/win32/MainWindow.h"
#include "app/win32/RunningCopy.h"
#include "courtesy/PortaPreconto.h"
#include "display/DispositivoDisplay.h"
#include "program/Application.h"
#include "program/Comandi.h"
#include "program/Dispositivi.h"
#include "program/FailureLog.h"
#include "core/Version.h"
#include "platform/win32/CrashReport.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/Win32EventLog.h"
#include "platform/win32/Win32FolderWatch.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32PortProbe.h"
#include "platform/win32/Win32Printing.h"
#include "platform/win32/Win32Process.h"
#include "platform/win32/Win32SerialPort.h"
#include "platform/win32/Win32Services.h"
#include "receipt/DispositivoRicevute.h"

namespace {

// The tests stretch the devices' fallback tick, so that only a change notification can have
// woken a device: PONTIX_TEST_FALLBACK_HUNDREDTHS, a whole number of hundredths of a second.
std::int64_t intervalloDeiDispositivi() {
    const char* text = std::getenv("PONTIX_TEST_FALLBACK_HUNDREDTHS");
    if (text == nullptr) return pontix::program::kIntervalloPolling;
    std::int64_t hundredths = 0;
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, hundredths);
    if (error != std::errc() || at != end || hundredths <= 0) return pontix::program::kIntervalloPolling;
    return hundredths;
}

// A second start of the folder brings up the running copy's window and ends. Only when no window
// of a running copy can be found (one that is ending) does it say why it ends.
void toTheRunningCopy(const std::string& programFolder, pontix::platform::win32::Win32Messages& messages) {
    if (pontix::app::bringUpRunningCopy(programFolder)) return;
    messages.show("Pontix \xE8 gi\xE0 in funzione da questa cartella.", pontix::platform::MessageButtons::Ok,
                  pontix::platform::MessageIcon::Information);
}

// The tests that end Pontix hard on purpose start it without its guardian, which would start
// it again: PONTIX_TEST_SENZA_GUARDIANO=1.
bool senzaGuardiano() {
    const char* text = std::getenv("PONTIX_TEST_SENZA_GUARDIANO");
    return text != nullptr && std::strcmp(text, "1") == 0;
}

// The program folder for this copy; nothing when another copy holds it, whose window comes up
// unless this is a restart (one that lost the folder to a copy started meanwhile ends without a
// word). The folder is let go before that, which may wait: held, it would keep the folder taken
// for the guardian once the copy that runs has gone.
std::optional<pontix::platform::win32::SingleInstance> takeFolder(const std::string& programFolder,
                                                                  const pontix::app::StartKind& start,
                                                                  pontix::platform::win32::Win32Messages& messages) {
    std::optional<pontix::platform::win32::SingleInstance> single(std::in_place, programFolder);
    if (single->first()) return single;
    single.reset();
    if (start.kind != pontix::app::StartKind::Restart) toTheRunningCopy(programFolder, messages);
    return std::nullopt;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int) {
    using namespace pontix;
    namespace win32 = platform::win32;

    const std::string programFolder = win32::programFolderOfThisProcess();
    // The command line is read once. A technician's command runs alone and ends: the folder, the
    // guardian and the crash reports stay the running copy's.
    const program::Comando comando = program::comandoDi(arguments != nullptr ? arguments : "");
    if (program::eUnComando(comando)) return app::runCommand(comando, programFolder);
    win32::installCrashReport(programFolder);
    const app::StartKind start = app::startKindOf(comando);
    if (start.kind == app::StartKind::Guardian) return app::runGuardian(programFolder, start.copyId);
    win32::Win32Messages messages(kNomeProgramma);
    const std::optional<win32::SingleInstance> single = takeFolder(programFolder, start, messages);
    if (!single) return 0;
    app::GuardianLink guardian(programFolder);
    if (!senzaGuardiano()) guardian.join();

    win32::Win32Files files;
    win32::Win32Clock clock;
    win32::Win32DataProtection protection;
    win32::UserLocale locale;
    win32::Win32Process process;
    win32::Win32SerialPort displayPort;
    win32::Win32SerialPort courtesyPort;
    win32::Win32FolderWatch folders;
    win32::Win32PortProbe probe;
    win32::Win32EventLog events(kNomeProgramma);
    app::MainWindow window(instance, std::string("Pontix - Versione ") + kVersione);
    if (!window.create()) return 1;
    window.markAsFolderCopy(programFolder);
    messages.setOwner(window.handle());
    window.followChanges(folders);
    window.whenUnloaded([&] { guardian.announceCleanEnd(); });

    win32::Win32Printing printer;
    core::Context context(core::Services{.files = files,
                                         .clock = clock,
                                         .messages = messages,
                                         .protection = protection,
                                         .locale = locale,
                                         .process = process,
                                         .shell = window,
                                         .porte = {{display::kPortaDisplay, &displayPort},
                                                   {courtesy::kPortaPreconto, &courtesyPort}},
                                         .printer = printer,
                                         .cartelle = &folders,
                                         .sonda = &probe,
                                         .eventi = &events},
                          core::SystemPaths{programFolder});
    // The receipt printer's tool windows read its settings: it is kept typed.
    program::DispositiviAlLavoro dispositivi = program::creaDispositivi(context);
    receipt::DispositivoRicevute& ricevute = program::tipizzato<receipt::DispositivoRicevute>(dispositivi, context);
    program::Application application(context, std::move(dispositivi), intervalloDeiDispositivi());
    if (start.kind == app::StartKind::Restart) application.riavviatoDalGuardiano();
    program::FailureLog failures(context, application.log());
    const core::ScopedFailureSink failuresLogged(failures);
    window.load(application, ricevute.cfg());

    // Messages first, then the devices whose time has come, then sleep until the next message,
    // the next device's time or a change in a folder a device looks at: a device's wait never
    // keeps the window waiting.
    for (bool running = true; running;) {
        MSG message{};
        while (running && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                running = false;
            } else if (!window.routeDialogMessage(message)) {
                ::TranslateMessage(&message);
                ::DispatchMessageA(&message);
            }
        }
        if (!running) break;
        window.eseguiDispositivi();
        const std::vector<HANDLE>& changes = folders.handles();
        window.pauseTimer();
        ::MsgWaitForMultipleObjectsEx(static_cast<DWORD>(changes.size()), changes.empty() ? nullptr : changes.data(),
                                      window.millisecondiAlProssimo(), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        window.resumeTimer();
    }
    // However the loop ended, the unload path runs while the program's objects still exist.
    window.unloadMainWindow();
    return 0;
}

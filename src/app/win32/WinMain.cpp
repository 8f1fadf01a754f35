// Pontix.exe: wires the Win32 platform services to the application object and runs the
// main window's message loop.
#include <windows.h>

#include <string>

#include "app/win32/MainWindow.h"
#include "program/Application.h"
#include "program/FailureLog.h"
#include "core/Version.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Printing.h"
#include "platform/win32/Win32Process.h"
#include "platform/win32/Win32SerialPort.h"
#include "platform/win32/Win32Services.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    using namespace pontix;
    namespace win32 = platform::win32;

    const std::string programFolder = win32::programFolderOfThisProcess();
    win32::Win32Messages messages(kNomeProgramma);
    const win32::SingleInstance single(programFolder);
    if (!single.first()) {
        messages.show("Pontix \xE8 gi\xE0 in funzione da questa cartella.",
                      platform::MessageButtons::Ok, platform::MessageIcon::Information);
        return 0;
    }

    win32::Win32Files files;
    win32::Win32Clock clock;
    win32::Win32DataProtection protection;
    win32::UserLocale locale;
    win32::Win32Process process;
    win32::Win32SerialPort displayPort;
    win32::Win32SerialPort courtesyPort;
    app::MainWindow window(instance, std::string("Pontix - Versione ") + kVersione);
    if (!window.create()) return 1;
    messages.setOwner(window.handle());

    win32::Win32Printing printer;
    core::Context context(core::Services{.files = files,
                                         .clock = clock,
                                         .messages = messages,
                                         .protection = protection,
                                         .locale = locale,
                                         .process = process,
                                         .shell = window,
                                         .MSComm1 = displayPort,
                                         .COMPreconto = courtesyPort,
                                         .printer = printer},
                          core::SystemPaths{programFolder});
    program::Application application(context);
    program::FailureLog failures(context, application.log());
    const core::ScopedFailureSink failuresLogged(failures);
    window.load(application);

    MSG message{};
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (window.routeDialogMessage(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    // However the loop ended, the unload path runs while the program's objects still exist.
    window.unloadMainWindow();
    return 0;
}

#include "app/win32/CommandForm.h"

#include <windows.h>

#include "app/win32/PortQuestion.h"
#include "courtesy/PortaPreconto.h"
#include "display/DispositivoDisplay.h"
#include "platform/NullDevices.h"
#include "platform/win32/Win32Cabinet.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32PortProbe.h"
#include "platform/win32/Win32Printing.h"
#include "platform/win32/Win32Services.h"

namespace pontix::app {

namespace {

// A FILE named from the command line is where the command was started: the program's own paths
// are all full ones.
std::string fullPathOf(const std::string& file) {
    if (file.empty()) return file;
    const DWORD length = ::GetFullPathNameA(file.c_str(), 0, nullptr, nullptr);
    if (length == 0) return file;
    std::string full(length, '\0');
    full.resize(::GetFullPathNameA(file.c_str(), length, full.data(), nullptr));
    return full;
}

}  // namespace

int runCommand(const program::Comando& comando, const std::string& programFolder) {
    namespace win32 = platform::win32;
    win32::Win32Files files;
    win32::Win32Clock clock;
    platform::NoMessages messages;
    win32::Win32DataProtection protection;
    win32::UserLocale locale;
    platform::NoProcess process;
    platform::NoShell shell;
    // The settings load gives the ports their numbers; the command never opens them.
    platform::UnconnectedSerialPort displayPort;
    platform::UnconnectedSerialPort courtesyPort;
    win32::Win32Printing printer;
    core::Context context(core::Services{.files = files,
                                         .clock = clock,
                                         .messages = messages,
                                         .protection = protection,
                                         .locale = locale,
                                         .process = process,
                                         .shell = shell,
                                         .porte = {{display::kPortaDisplay, &displayPort},
                                                   {courtesy::kPortaPreconto, &courtesyPort}},
                                         .printer = printer},
                          core::SystemPaths{programFolder});
    win32::Win32PortProbe probe;
    const core::ProvaPorta provaPorta = [&](int numero, const std::string& impostazioni) {
        return portSeenFromOutside(programFolder, probe, numero, impostazioni);
    };
    const std::string file = fullPathOf(comando.file);
    switch (comando.tipo) {
    case program::Comando::Tipo::Verifica: return program::eseguiVerifica(context, file, provaPorta);
    case program::Comando::Tipo::Assistenza: {
        win32::Win32Cabinet cabinet;
        return program::eseguiAssistenza(context, cabinet, file, provaPorta);
    }
    case program::Comando::Tipo::Avvio:
    case program::Comando::Tipo::Riavvio:
    case program::Comando::Tipo::Guardiano: break;
    }
    return program::kComandoNonRiuscito;
}

}  // namespace pontix::app

/*
 * Runs the whole saving of a support package from one call: it proposes a file name, asks for the
 * place, has the application write the cabinet there, then logs the outcome and tells the user.
 * Cancelling the dialog ends it before anything is written or logged.
 */
#include "app/win32/SupportPackage.h"

#include <commdlg.h>

#include <cstdio>

#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Cabinet.h"
#include "program/PacchettoAssistenza.h"

namespace pontix::app {

namespace {

// Pairs of label and pattern, each ended by a null; the literal's own terminator supplies the
// second null that closes the list.
constexpr char kFiltro[] = "Archivio cabinet (*.cab)\0*.cab\0";

// Named after the day, so that packages of several days lie side by side.
std::string nomeProposto(const platform::Clock::LocalTime& oggi) {
    // Year first and zero-padded, so that sorting by name also sorts by day.
    char name[64];
    std::snprintf(name, sizeof name, "Pontix assistenza %04d-%02d-%02d.cab", oggi.year, oggi.month, oggi.day);
    return name;
}

}  // namespace

void saveSupportPackage(HWND owner, program::Application& application) {
    // Looked up once, at the first call, and kept for later ones; without the function no dialog
    // opens.
    static const auto getSaveFileName =
        platform::win32::systemFunction<decltype(::GetSaveFileNameA)>("comdlg32.dll", "GetSaveFileNameA");
    if (getSaveFileName == nullptr) return;
    core::Context& ctx = application.context();
    char file[MAX_PATH * 2] = {};
    // The one buffer carries the proposed name into the dialog and the chosen path out of it.
    const std::string proposto = nomeProposto(ctx.services.clock.localTime());
    lstrcpynA(file, proposto.c_str(), sizeof file);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFiltro;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrTitle = program::kTitoloPacchetto;
    dialog.lpstrDefExt = "cab";
    // OFN_NOCHANGEDIR keeps the process's current folder as it was, so browsing elsewhere does not
    // shift relative paths.
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!getSaveFileName(&dialog)) return;

    platform::win32::Win32Cabinet cabinet;
    // The ports are tried through the application itself, the same provaPorta that answers a
    // command line's question.
    const bool scritto = application.pacchettoAssistenza(cabinet, file, [&application](int numero, const std::string& impostazioni) {
        return application.provaPorta(numero, impostazioni);
    });
    application.log().scrivi(std::string(program::kTitoloPacchetto) + (scritto ? ": scritto in " : ": non scritto in ") +
                             file);
    if (scritto) {
        ctx.services.messages.show(std::string(program::kTitoloPacchetto) + " salvato in:\r\n" + file +
                                       "\r\n\r\nInviare questo file all'assistenza.",
                                   platform::MessageButtons::Ok, platform::MessageIcon::Information);
    } else {
        ctx.services.messages.show(std::string("Errore: ") + program::kTitoloPacchetto + " non scritto in " + file,
                                   platform::MessageButtons::Ok, platform::MessageIcon::Error);
    }
}

}  // namespace pontix::app

#pragma once
// Pontix.exe started for a technician's command rather than to run: "/verifica FILE" writes the
// report of "Verifica dispositivi" to FILE and ends with the number of checks that failed;
// "/assistenza FILE.cab" writes the support package. Both work beside a Pontix that is running
// from the same folder and leave it alone: they read its files, write only FILE, and try a serial
// port only through the given way, which asks the running one first.
#include <string>
#include <string_view>

#include "core/Context.h"
#include "core/Verifica.h"
#include "platform/Cabinet.h"

namespace pontix::program {

inline constexpr const char* kArgomentoVerifica = "/verifica";
inline constexpr const char* kArgomentoAssistenza = "/assistenza";
// The exit code of a command that could not do its work: no FILE, or a FILE that cannot be written.
inline constexpr int kComandoNonRiuscito = 255;

struct Comando {
    enum class Tipo { Avvio, Verifica, Assistenza };
    Tipo tipo = Tipo::Avvio;
    std::string file;  // as given: quoted when it holds blanks, or the rest of the line
};

// What the command line asks for: a command's name in any letter case, then its FILE; any other
// command line is an ordinary start.
Comando comandoDi(std::string_view argomenti);

int eseguiVerifica(core::Context& ctx, const std::string& file, const core::ProvaPorta& provaPorta);
// 0 once the cabinet is written.
int eseguiAssistenza(core::Context& ctx, platform::Cabinet& cabinet, const std::string& file,
                     const core::ProvaPorta& provaPorta);

}  // namespace pontix::program

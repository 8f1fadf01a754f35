#pragma once
// Pontix.exe started for a technician's command rather than to run: "/verifica FILE" writes the
// report of "Verifica dispositivi" to FILE and ends with the number of checks that failed;
// "/assistenza FILE.cab" writes the support package. Both work beside a Pontix that is running
// from the same folder and leave it alone: they read its files, write only FILE, and try a serial
// port only through the given way, which asks the running one first.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Context.h"
#include "core/Verifica.h"
#include "platform/Cabinet.h"

namespace pontix::program {

inline constexpr const char* kArgomentoVerifica = "/verifica";
inline constexpr const char* kArgomentoAssistenza = "/assistenza";
// The program's own: the guardian started by a copy ("/guardiano <the copy's process id>"), and a
// copy started again by its guardian.
inline constexpr const char* kArgomentoGuardiano = "/guardiano";
inline constexpr const char* kArgomentoRiavvio = "/riavvio";
// The exit code of a command that could not do its work: no FILE, or a FILE that cannot be written.
inline constexpr int kComandoNonRiuscito = 255;

struct Comando {
    enum class Tipo { Avvio, Riavvio, Guardiano, Verifica, Assistenza };
    Tipo tipo = Tipo::Avvio;
    std::string file;        // as given: quoted when it holds blanks, or the rest of the line
    std::uint32_t copia = 0;  // the guardian's: the process id of the copy that started it
};

// What the command line asks for: a command's name in any letter case, then what it takes; any
// other command line is an ordinary start. The one reader of Pontix.exe's command line.
Comando comandoDi(std::string_view argomenti);
// A technician's command, which runs without a window and ends, rather than a start.
inline bool eUnComando(const Comando& comando) {
    return comando.tipo == Comando::Tipo::Verifica || comando.tipo == Comando::Tipo::Assistenza;
}

int eseguiVerifica(core::Context& ctx, const std::string& file, const core::ProvaPorta& provaPorta);
// 0 once the cabinet is written.
int eseguiAssistenza(core::Context& ctx, platform::Cabinet& cabinet, const std::string& file,
                     const core::ProvaPorta& provaPorta);

}  // namespace pontix::program

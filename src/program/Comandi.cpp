/*
 * Splits the command line into a command and its argument, and runs the technician's commands down
 * to an exit code. comandoDi only parses. eseguiVerifica and eseguiAssistenza each make an
 * Application of their own and call leggiSenzaAvviare on it before asking for the report or the
 * package.
 */
#include "program/Comandi.h"

#include <algorithm>
#include <charconv>

#include "core/IniDocument.h"
#include "core/Valore.h"
#include "platform/AsciiCase.h"
#include "program/Application.h"
#include "program/VerificaDispositivi.h"

namespace pontix::program {

namespace {

// A quoted FILE runs to its closing quote; an unquoted one is the rest of the line.
std::string fileDi(const std::string& resto) {
    const std::string file = core::trimBlanks(resto);
    if (file.empty() || file.front() != '"') return file;
    const std::size_t closing = file.find('"', 1);
    // Without a closing quote, everything after the opening one is taken; text after a closing
    // quote is dropped.
    return file.substr(1, closing == std::string::npos ? std::string::npos : closing - 1);
}

}  // namespace

Comando comandoDi(std::string_view argomenti) {
    const std::string riga = core::trimBlanks(std::string(argomenti));
    // A command standing alone has no blank, and find_first_of gives npos; bounded to the size,
    // the substr for the argument yields empty text instead of throwing.
    const std::size_t fine = std::min(riga.find_first_of(" \t"), riga.size());
    const std::string nome = riga.substr(0, fine);
    const std::string file = fileDi(riga.substr(fine));
    if (platform::equalsIgnoringCase(nome, kArgomentoVerifica)) return {Comando::Tipo::Verifica, file};
    if (platform::equalsIgnoringCase(nome, kArgomentoAssistenza)) return {Comando::Tipo::Assistenza, file};
    if (platform::equalsIgnoringCase(nome, kArgomentoRiavvio)) return {Comando::Tipo::Riavvio, {}, 0};
    if (platform::equalsIgnoringCase(nome, kArgomentoGuardiano)) {
        Comando guardiano{Comando::Tipo::Guardiano, {}, 0};
        // "/guardiano 1234" gives 1234. Text that does not start with a number, or one too large
        // for 32 bits, leaves copia at 0.
        std::from_chars(file.data(), file.data() + file.size(), guardiano.copia);
        return guardiano;
    }
    return {};
}

int eseguiVerifica(core::Context& ctx, const std::string& file, const core::ProvaPorta& provaPorta) {
    if (file.empty()) return kComandoNonRiuscito;
    Application application(ctx);
    application.leggiSenzaAvviare();
    const core::Verifica verifica = application.verifica(provaPorta);
    const std::string testo = testoVerifica(verifica, application.descrizione(), ctx.services.clock.localTime());
    if (!ctx.services.files.replaceContents(file, testo)) return kComandoNonRiuscito;
    // Capped at 254 so that 255 keeps its one meaning: 300 failed checks return 254, not a code
    // that reads as a report never written.
    return std::min(verifica.falliti(), kComandoNonRiuscito - 1);
}

int eseguiAssistenza(core::Context& ctx, platform::Cabinet& cabinet, const std::string& file,
                     const core::ProvaPorta& provaPorta) {
    if (file.empty()) return kComandoNonRiuscito;
    Application application(ctx);
    application.leggiSenzaAvviare();
    return application.pacchettoAssistenza(cabinet, file, provaPorta) ? 0 : kComandoNonRiuscito;
}

}  // namespace pontix::program

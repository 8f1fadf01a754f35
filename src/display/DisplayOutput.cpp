#include "display/DisplayOutput.h"

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "core/Absorb.h"
#include "core/Attesa.h"
#include "core/TextLines.h"

namespace pontix::display {

namespace {

enum class Porta {
    Riaperta,             // closed before the file, opened for it, closed after it
    ApertaPrimaDelFile,   // opened when closed, before the file is read; left open
    ApertaDopoIlFile,     // opened when closed, once the file is read; left open
};

}  // namespace

struct Modello {
    std::string_view nome;
    Porta porta;
    std::string_view primaRiga;      // sent before the text of line 1
    std::size_t larghezzaPrima;      // line 1 is cut to this many characters
    std::string_view righeSeguenti;  // sent before the text of every later line
    std::size_t larghezzaSeguenti;
    std::string_view fine;  // sent after the text of every line
    bool soloPrimaRiga;
};

namespace {

// ESC is 1B and CR 0D; a letter right after "\x1b" is a separate literal so it is not read as
// a hexadecimal digit.
constexpr Modello kModelli[] = {
    {"WINCOR-NIXDORF", Porta::Riaperta, "\x1b[1;1H", 20, "\x1b[2;1H", 20, "", false},
    {"ASEM", Porta::ApertaPrimaDelFile, "\x1bQA", 20, "\x1bQB", 20, "\r", false},
    {"KUBE-D", Porta::ApertaDopoIlFile, "", 40, "", 0, "", true},
    {"CD1-01", Porta::ApertaPrimaDelFile, "\x1b" "F A", 20, "\x1b" "F B", 20, "\r", false},
    {"POSLINE", Porta::ApertaPrimaDelFile, "\x1b" "A", 19, "\x1b" "B", 20, "\r", false},
};

const Modello* modelloDi(const std::string& tipo) {
    for (const auto& modello : kModelli)
        if (modello.nome == tipo) return &modello;
    return nullptr;
}

}  // namespace

void DisplayOutput::LanciaFileDLY() {
    const core::Configurazione& cfg = ctx_.cfg;
    if (const Modello* modello = modelloDi(cfg.Display_Type))
        core::absorb("LanciaFileDLY: mostraFile", [&] { mostraFile(*modello); });
    core::Attesa(ctx_.services.clock, cfg.Display_Delay);
}

void DisplayOutput::mostraFile(const Modello& modello) {
    platform::SerialPort& porta = ctx_.services.MSComm1;
    platform::Files& files = ctx_.services.files;
    const std::string& file = ctx_.cfg.Display_File;

    if (modello.porta == Porta::Riaperta && porta.isOpen()) porta.close();
    if (modello.porta == Porta::ApertaPrimaDelFile) apriSeChiusa();
    // A file its writer still holds stays where it is and is shown on a later tick.
    const auto contenuto = files.readAll(file);
    if (!contenuto) return;
    if (modello.porta == Porta::Riaperta) porta.open();
    if (modello.porta == Porta::ApertaDopoIlFile) apriSeChiusa();
    // A text for a port that would not open stays and is shown once the port is back. (A line
    // that stops taking bytes closes its port; the text it cut short is not sent again, or
    // every tick would wait on the stuck line.)
    if (!porta.isOpen()) return;
    const bool intero = scriviRighe(modello, *contenuto);
    if (modello.porta == Porta::Riaperta) porta.close();
    // A text Gestaro wrote while this one was on its way stays for the next tick.
    if (files.readAll(file) == contenuto) files.remove(file);
    // The text cut short is gone for good: the log says so, or it would vanish without a trace.
    if (!intero)
        core::absorb("LanciaFileDLY: scrivi", [&] {
            throw std::runtime_error("the display line stopped taking bytes; " + file + " was not shown whole");
        });
}

bool DisplayOutput::scriviRighe(const Modello& modello, const std::string& contenuto) {
    platform::SerialPort& porta = ctx_.services.MSComm1;
    core::TextLines righe(contenuto);
    bool prima = true;
    while (const auto riga = righe.next()) {
        const std::string_view inizio = prima ? modello.primaRiga : modello.righeSeguenti;
        const std::size_t larghezza = prima ? modello.larghezzaPrima : modello.larghezzaSeguenti;
        std::string bytes;
        bytes.reserve(inizio.size() + larghezza + modello.fine.size());
        bytes.append(inizio).append(riga->substr(0, larghezza)).append(modello.fine);
        // A line that stopped taking bytes has closed its port: the rest would fail too.
        if (!porta.write(bytes)) return false;
        if (modello.soloPrimaRiga) return true;
        prima = false;
    }
    return true;
}

void DisplayOutput::apriSeChiusa() {
    platform::SerialPort& porta = ctx_.services.MSComm1;
    if (!porta.isOpen()) porta.open();
}

}  // namespace pontix::display

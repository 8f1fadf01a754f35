#include "display/ConsegnaDisplay.h"

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "core/Absorb.h"
#include "core/LineaSeriale.h"
#include "core/TextLines.h"
#include "display/DispositivoDisplay.h"
#include "display/ImpostazioniDisplay.h"
#include "display/ModelliDisplay.h"

namespace pontix::display {

core::Task<> ConsegnaDisplay::LanciaFileDLY() {
    const ConfigurazioneDisplay& cfg = cfg_;
    lasciato_ = false;
    if (const Modello* modello = modelloDi(cfg.Display_Type))
        co_await core::absorbTask("LanciaFileDLY: mostraFile", mostraFile(*modello));
    fine_.fraAlPiu(cfg.Display_Delay);
    co_await core::Attesa(ctx_.services.clock, cfg.Display_Delay);
    fine_.finita();
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the model is an entry of the program's table of models
core::Task<> ConsegnaDisplay::mostraFile(const Modello& modello) {
    platform::SerialPort& porta = ctx_.services.porta(kPortaDisplay);
    platform::Files& files = ctx_.services.files;
    // Its own copy: a save while the text is on its way may name another file.
    const std::string file = cfg_.Display_File;
    const std::string inMostra = file + kSuffissoInMostra;

    // Without a port number of its own the display would write to COM1, where another device
    // may listen: its texts wait for the port to be set.
    if (porta.portNumber() < 1) {
        if (!senzaPortaDetto_)
            ctx_.diario.registra(kDispositivoDisplay, file, core::Risultato::PortaNonImpostata);
        senzaPortaDetto_ = true;
        lasciato_ = true;
        co_return;
    }
    senzaPortaDetto_ = false;
    if (modello.porta == Porta::Riaperta && porta.isOpen()) porta.close();
    if (modello.porta == Porta::ApertaPrimaDelFile) apriSeChiusa();
    // Taken out of Gestaro's way first, so a text it writes while this one is on its way is a
    // new file for the next tick, never deleted unseen. A file its writer still has open, however
    // it shares it, is not taken and is shown on a later tick, never in part.
    if (!files.takeClosed(file, inMostra) && !riprendiTestoLasciato(inMostra)) {
        lasciato_ = files.entryExists(file);
        co_return;
    }
    const auto contenuto = files.readAll(inMostra);
    if (!contenuto) {
        rimettiAlSuoPosto(inMostra, file);
        co_return;
    }
    if (modello.porta == Porta::Riaperta) porta.open();
    if (modello.porta == Porta::ApertaDopoIlFile) apriSeChiusa();
    const std::string com = cfg_.Display_COM;
    const std::string parametri = cfg_.Display_Parametri;
    const platform::Written scritto =
        porta.isOpen() ? co_await scriviTesto(righeIncorniciate(modello, *contenuto)) : platform::Written::Nothing;
    if (modello.porta == Porta::Riaperta && porta.isOpen()) porta.close();
    // A save while the text was on its way gave the port new settings, which the text kept off
    // its line: they count from the next text.
    if (cfg_.Display_COM != com || cfg_.Display_Parametri != parametri) impostaPortaDisplay(ctx_, cfg_);
    // A text of which nothing reached the line (the port would not open, or took not one byte)
    // goes back and is shown once the port is back. A line that stopped taking bytes part-way
    // has closed its port; the text it cut short is not sent again, or every tick would wait on
    // the stuck line.
    switch (scritto) {
    case platform::Written::All:
        ctx_.diario.registra(kDispositivoDisplay, file, core::Risultato::Mostrato);
        break;
    case platform::Written::Part:
        ctx_.diario.registra(kDispositivoDisplay, file, core::Risultato::PortaNonAperta, "invio interrotto");
        break;
    case platform::Written::Nothing:
        ctx_.diario.registraDaRiprovare(kDispositivoDisplay, file, core::Risultato::PortaNonAperta,
                                        "COM" + std::to_string(porta.portNumber()));
        rimettiAlSuoPosto(inMostra, file);
        co_return;
    }
    files.remove(inMostra);
}

// A port left open across a display unplugged and plugged in again holds a stale handle that
// takes not one byte: opened afresh, it reaches the display that came back. Tried once, so a
// port that still fails keeps the text rather than every tick waiting on it.
core::Task<platform::Written> ConsegnaDisplay::scriviTesto(std::string bytes) {
    platform::SerialPort& porta = ctx_.services.porta(kPortaDisplay);
    platform::Clock& clock = ctx_.services.clock;
    const platform::Written scritto = co_await core::scriviAPezzi(clock, porta, bytes);
    if (scritto != platform::Written::Nothing) co_return scritto;
    porta.close();
    if (!porta.open()) co_return platform::Written::Nothing;
    co_return co_await core::scriviAPezzi(clock, porta, std::move(bytes));
}

// A text a run left half shown, when it ended or when its file could not be deleted, stands
// in the way of the next: shown again, unless Gestaro has written a newer text since, which is
// then taken in its place. False when there is nothing to show.
bool ConsegnaDisplay::riprendiTestoLasciato(const std::string& inMostra) {
    platform::Files& files = ctx_.services.files;
    const std::string& file = cfg_.Display_File;
    if (!files.entryExists(inMostra)) return false;
    if (!files.entryExists(file)) return true;
    return files.remove(inMostra) && files.takeClosed(file, inMostra);
}

// Back where Gestaro put it, for a later tick; a newer text Gestaro wrote meanwhile takes its
// place, as the display shows only the newest.
void ConsegnaDisplay::rimettiAlSuoPosto(const std::string& inMostra, const std::string& file) {
    platform::Files& files = ctx_.services.files;
    lasciato_ = true;
    if (!files.rename(inMostra, file)) files.remove(inMostra);
}

// Each line framed for the model, one after the other, as the line is to get them.
std::string ConsegnaDisplay::righeIncorniciate(const Modello& modello, const std::string& contenuto) {
    core::TextLines righe(contenuto);
    std::string bytes;
    for (bool prima = true; const auto riga = righe.next(); prima = false) {
        const std::string_view inizio = prima ? modello.primaRiga : modello.righeSeguenti;
        const std::size_t larghezza = prima ? modello.larghezzaPrima : modello.larghezzaSeguenti;
        bytes.append(inizio).append(riga->substr(0, larghezza)).append(modello.fine);
        if (modello.soloPrimaRiga) break;
    }
    return bytes;
}

void ConsegnaDisplay::apriSeChiusa() {
    platform::SerialPort& porta = ctx_.services.porta(kPortaDisplay);
    if (!porta.isOpen()) porta.open();
}

}  // namespace pontix::display

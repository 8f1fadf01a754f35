#include "courtesy/Preconto.h"

#include <string_view>

#include "core/Absorb.h"
#include "core/TextLines.h"
#include "courtesy/DispositivoPreconto.h"
#include "courtesy/FormatiPreconto.h"
#include "courtesy/PortaPreconto.h"

namespace pontix::courtesy {

namespace {

// A renderer prints whole, or waits for its line: one of the two is set. False when the
// pre-bill did not print.
struct Renderer {
    std::string_view tipo;
    bool (Preconto::*stampa)(const std::string&);
    core::Task<bool> (Preconto::*stampaSullaLinea)(std::string);
    const char* passo;
};

constexpr Renderer kRenderers[] = {
    {"OLIVETTI PRT100 NonFiscale", &Preconto::Preconto_OLIVETTI, nullptr, "LanciaFileCort: Preconto_OLIVETTI"},
    {"SAMSUNG", &Preconto::Preconto_SAMSUNG, nullptr, "LanciaFileCort: Preconto_SAMSUNG"},
    {"DPT-282", nullptr, &Preconto::Preconto_DPT282, "LanciaFileCort: Preconto_DPT282"},
    {"UNIPOS TARVENIX", &Preconto::Preconto_UNIPOS, nullptr, "LanciaFileCort: Preconto_UNIPOS"},
};

// "§" is the byte A7 in the system's code page.
constexpr std::string_view kSegnoD = "\xA7" "D";
constexpr std::string_view kRigaUnipos = "N:SCO:TXT:";
constexpr std::string_view kRigaDpt = "N2";

}  // namespace

core::Task<> Preconto::LanciaFileCort(std::string job) {
    for (const Renderer& r : kRenderers) {
        if (cfg_.Cort_Printer == r.tipo) {
            selezione_.reset();
            bool stampato = false;
            if (r.stampa != nullptr) {
                core::absorb(r.passo, [&] { stampato = (this->*r.stampa)(job); });
            } else {
                stampato = co_await core::absorbTask(r.passo, (this->*r.stampaSullaLinea)(job), false);
            }
            riporta(job, r.tipo, stampato);
            co_return;
        }
    }
}

// A pre-bill printed on a system printer names the printer it went to, and says so when no
// printer was found on its port and the current printer took it instead.
void Preconto::riporta(const std::string& job, std::string_view tipo, bool stampato) {
    core::Risultato risultato = stampato ? core::Risultato::Stampato : core::Risultato::NonStampato;
    std::string dettaglio(tipo);
    if (selezione_) {
        const std::string cercata = "stampante sulla porta " + selezione_->porta;
        if (stampato) {
            risultato = core::stampatoSu(selezione_->trovata);
            dettaglio += ", " + core::nonTrovata(cercata, selezione_->trovata) + "su " +
                         ctx_.services.printer.currentDeviceName();
        } else if (!selezione_->trovata) {
            dettaglio += ", " + cercata + " non trovata";
        }
    }
    ctx_.diario.registra(kDispositivoPreconto, job, risultato, std::move(dettaglio));
}

bool Preconto::SelezionaStampantePorta(const std::string& port, bool exact) {
    platform::Printing& printer = ctx_.services.printer;
    const std::string wanted = exact ? port : asciiUpper(port);
    selezione_ = Selezione{port, false};
    for (const platform::InstalledPrinter& installed : printer.installedPrinters()) {
        if ((exact ? installed.Port : asciiUpper(installed.Port)) == wanted) {
            selezione_->trovata = printer.select(installed.DeviceName);
            return selezione_->trovata;
        }
    }
    return false;
}

// Without a printer on the port the pre-bill goes to the current printer, whatever it is.
bool Preconto::Preconto_OLIVETTI(const std::string& job) {
    platform::Printing& printer = ctx_.services.printer;
    const std::string porta = freePortName(cfg_.Cort_Com, ctx_.numbers());
    const auto contenuto = ctx_.services.files.readAll(job);
    if (!contenuto) return false;
    SelezionaStampantePorta(porta, false);
    bool stampato = true;
    core::TextLines righe(*contenuto);
    while (const auto riga = righe.next()) {
        printer.setFontName("FontA11");
        stampato = printer.printLine(Sostituisci(*riga, kSegnoD, "")) && stampato;
    }
    return printer.endJob() && stampato;
}

bool Preconto::Preconto_UNIPOS(const std::string& job) {
    platform::Printing& printer = ctx_.services.printer;
    SelezionaStampantePorta(freePortName(cfg_.Cort_Com, ctx_.numbers()), false);
    const auto contenuto = ctx_.services.files.readAll(job);
    if (!contenuto) return false;
    bool stampato = true;
    core::TextLines righe(*contenuto);
    while (const auto riga = righe.next()) {
        if (!riga->starts_with(kRigaUnipos)) continue;
        printer.setFontName("Courier New");
        printer.setFontSize(9);
        stampato = printer.printLine(std::string(riga->substr(kRigaUnipos.size()))) && stampato;
    }
    // Each advances two lines: the CR LF inside and the line break after it.
    for (int blank = 0; blank < 5; ++blank) stampato = printer.printLine(" \r\n") && stampato;
    return printer.endJob() && stampato;
}

// A line that stops taking bytes closes its port and costs one bounded wait, not one a piece.
core::Task<bool> Preconto::Preconto_DPT282(std::string job) {
    platform::SerialPort& porta = ctx_.services.porta(kPortaPreconto);
    // Without a port number of its own it would go to whatever port the line had last.
    const bool impostata = impostaPortaPreconto(ctx_, cfg_);
    bool stampato = false;
    if (const auto contenuto = impostata ? ctx_.services.files.readAll(job) : std::nullopt) {
        std::string bytes;
        bytes.reserve(contenuto->size() + 32);
        core::TextLines righe(*contenuto);
        while (const auto riga = righe.next()) {
            if (riga->starts_with(kRigaDpt)) bytes.append(testoN2(*riga)).append("\r\n");
        }
        bytes += chiusuraPreconto();
        if (!porta.isOpen()) porta.open();
        stampato = porta.isOpen() && co_await scriviPreconto(ctx_, std::move(bytes));
    }
    porta.close();
    co_return stampato;
}

}  // namespace pontix::courtesy

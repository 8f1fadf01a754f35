#include "courtesy/Preconto.h"

#include <optional>
#include <string_view>

#include "core/Absorb.h"
#include "core/Stampante.h"
#include "core/TextLines.h"
#include "courtesy/DispositivoPreconto.h"
#include "courtesy/FormatiPreconto.h"
#include "courtesy/PortaPreconto.h"
#include "platform/AsciiCase.h"

namespace pontix::courtesy {

namespace {

// A renderer prints whole, or gives the other devices their turn while it prints (a page at a
// time, or as its line takes the bytes): one of the two is set. False when the pre-bill did not
// print.
struct Renderer {
    std::string_view tipo;
    bool (Preconto::*stampa)(const std::string&);
    core::Task<bool> (Preconto::*stampaATurni)(std::string);
    bool sulleStampanti;  // prints on the system's printers, which it shares with the other devices
    const char* etichetta;  // the step its failure is logged under
};

constexpr Renderer kRenderers[] = {
    {kTipoOlivetti, nullptr, &Preconto::Preconto_OLIVETTI, true, "LanciaFileCort: Preconto_OLIVETTI"},
    {kTipoSamsung, &Preconto::Preconto_SAMSUNG, nullptr, true, "LanciaFileCort: Preconto_SAMSUNG"},
    {kTipoDpt282, nullptr, &Preconto::Preconto_DPT282, false, "LanciaFileCort: Preconto_DPT282"},
    {kTipoUnipos, nullptr, &Preconto::Preconto_UNIPOS, true, "LanciaFileCort: Preconto_UNIPOS"},
};

// "§" is the byte A7 in the system's code page.
constexpr std::string_view kSegnoD = "\xA7" "D";
constexpr std::string_view kRigaUnipos = "N:SCO:TXT:";
constexpr std::string_view kRigaDpt = "N2";

}  // namespace

// A renderer on the system's printers waits while another device holds them; one that gives
// turns while it prints holds them itself meanwhile.
core::Task<> Preconto::LanciaFileCort(std::string job) {
    for (const Renderer& r : kRenderers) {
        if (cfg_.Cort_Printer == r.tipo) {
            if (r.sulleStampanti) co_await core::stampantiLibere(ctx_.services.clock, ctx_.stampanti);
            selezione_.reset();
            bool stampato = false;
            if (r.stampa != nullptr) {
                core::absorb(r.etichetta, [&] { stampato = (this->*r.stampa)(job); });
            } else {
                std::optional<core::PresaStampanti> presa;
                if (r.sulleStampanti) presa.emplace(ctx_.stampanti, kDispositivoPreconto.nome);
                stampato = co_await core::absorbTask(r.etichetta, (this->*r.stampaATurni)(job), false);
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

std::optional<platform::InstalledPrinter> stampanteSullaPorta(platform::Printing& printer, const std::string& port,
                                                             bool exact) {
    const std::string wanted = exact ? port : platform::upperCase(port);
    for (const platform::InstalledPrinter& installed : printer.installedPrinters()) {
        if ((exact ? installed.Port : platform::upperCase(installed.Port)) == wanted) return installed;
    }
    return std::nullopt;
}

bool Preconto::SelezionaStampantePorta(const std::string& port, bool exact) {
    platform::Printing& printer = ctx_.services.printer;
    selezione_ = Selezione{port, false};
    const auto found = stampanteSullaPorta(printer, port, exact);
    selezione_->trovata = found && printer.select(found->DeviceName);
    return selezione_->trovata;
}

// Without a printer on the port the pre-bill goes to the current printer, whatever it is.
core::Task<bool> Preconto::Preconto_OLIVETTI(std::string job) {
    platform::Printing& printer = ctx_.services.printer;
    const std::string porta = freePortName(cfg_.Cort_Com, ctx_.numbers());
    const auto contenuto = ctx_.services.files.readAll(job);
    if (!contenuto) co_return false;
    SelezionaStampantePorta(porta, false);
    bool stampato = true;
    core::TextLines righe(*contenuto);
    while (const auto riga = righe.next()) {
        printer.setFontName("FontA11");
        stampato = co_await core::stampaAPagine(ctx_.services.clock, printer, Sostituisci(*riga, kSegnoD, "")) &&
                   stampato;
    }
    co_return printer.endJob() && stampato;
}

core::Task<bool> Preconto::Preconto_UNIPOS(std::string job) {
    platform::Printing& printer = ctx_.services.printer;
    platform::Clock& clock = ctx_.services.clock;
    SelezionaStampantePorta(freePortName(cfg_.Cort_Com, ctx_.numbers()), false);
    const auto contenuto = ctx_.services.files.readAll(job);
    if (!contenuto) co_return false;
    bool stampato = true;
    core::TextLines righe(*contenuto);
    while (const auto riga = righe.next()) {
        if (!riga->starts_with(kRigaUnipos)) continue;
        printer.setFontName("Courier New");
        printer.setFontSize(9);
        stampato = co_await core::stampaAPagine(clock, printer, std::string(riga->substr(kRigaUnipos.size()))) &&
                   stampato;
    }
    // Each advances two lines: the CR LF inside and the line break after it.
    for (int blank = 0; blank < 5; ++blank) stampato = co_await core::stampaAPagine(clock, printer, " \r\n") && stampato;
    co_return printer.endJob() && stampato;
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

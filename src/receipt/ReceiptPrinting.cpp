#include "receipt/ReceiptPrinting.h"

#include <stdexcept>

#include "core/Absorb.h"
#include "receipt/CampiRicevuta.h"
#include "receipt/DispositivoRicevute.h"
#include "receipt/ReceiptLayouts.h"

namespace pontix::receipt {

// A printer model and its layout; no profile is the slip layout.
struct Modello {
    const char* stampante;
    const Profilo* profilo;
};

namespace {

const Modello kModelli[] = {
    {kStampanteTML90, &profiloTML90()},
    {kStampanteKUBE, &profiloKUBE()},
    {kStampanteTMU295, nullptr},
};

const Modello* modelloDi(const std::string& stampante) {
    for (const Modello& m : kModelli)
        if (stampante == m.stampante) return &m;
    return nullptr;
}

}  // namespace

bool SelezionaStampante(platform::Printing& printer, const std::string& nome) {
    for (const platform::InstalledPrinter& installed : printer.installedPrinters()) {
        if (installed.DeviceName == nome) return printer.select(installed.DeviceName);
    }
    return false;
}

void ReceiptPrinting::LanciaFileRF() {
    const ConfigurazioneRicevute& cfg = cfg_;
    platform::Files& files = ctx_.services.files;
    // Not installed, the receipt still prints, on the current printer: its report says so.
    const bool trovata = SelezionaStampante(ctx_.services.printer, cfg.RF_Stampante);
    const Modello* modello = modelloDi(cfg.RF_Stampante);
    if (modello == nullptr) return;

    const std::string inStampa = cfg.RF_File + kSuffissoInStampa;
    // Left by a run that ended while printing it: it may be printed in part, so it is set aside.
    if (files.entryExists(inStampa)) {
        core::absorb("LanciaFileRF: file interrotto", [&] {
            const std::string target = accantona(inStampa);
            riporta(core::Risultato::Accantonato, "interrotto, in " + core::nomeFile(target));
            throw std::runtime_error(cfg.RF_File + " was left half printed; set aside as " + target);
        });
    }
    // Taken out of the way first: a file its writer still has open, however it shares it,
    // cannot be, and waits for the next tick; a file taken is never read while it is being written.
    lasciato_ = !files.takeClosed(cfg.RF_File, inStampa);
    if (lasciato_) return;
    if (const std::optional<int> lavori = stampaFile(*modello, inStampa)) {
        riporta(core::stampatoSu(trovata), core::nonTrovata(cfg.RF_Stampante, trovata) + "in " + std::to_string(*lavori) +
                                               (*lavori == 1 ? " lavoro" : " lavori") + " su " +
                                               ctx_.services.printer.currentDeviceName());
        if (!files.remove(inStampa))
            core::absorb("LanciaFileRF: cancella", [&] { throw std::runtime_error("cannot delete " + inStampa); });
        return;
    }
    core::absorb("LanciaFileRF: stampa", [&] {
        const std::string target = accantona(inStampa);
        riporta(core::Risultato::Accantonato, "non stampato, in " + core::nomeFile(target));
        throw std::runtime_error(cfg.RF_File + " did not print on \"" + ctx_.services.printer.currentDeviceName() +
                                 "\"; set aside as " + target);
    });
}

void ReceiptPrinting::riporta(core::Risultato risultato, std::string dettaglio) {
    ctx_.diario.registra(kDispositivoRicevute, cfg_.RF_File, risultato, std::move(dettaglio));
}

// A slip takes a job for every 41 rows; a receipt one for each of its blocks.
std::optional<int> ReceiptPrinting::stampaFile(const Modello& modello, const std::string& file) {
    const auto bytes = ctx_.services.files.readAll(file);
    if (!bytes) return std::nullopt;
    const std::vector<std::string> campi = leggiCampi(*bytes);
    platform::Printing& printer = ctx_.services.printer;
    if (modello.profilo == nullptr) {
        if (!stampaSlip(printer, campi)) return std::nullopt;
        return static_cast<int>((campi.size() + kRigheSlip - 1) / kRigheSlip);
    }
    const Ricevuta ricevuta = componiRicevuta(campi);
    if (!stampaDueCopie(printer, ricevuta, *modello.profilo)) return std::nullopt;
    return ricevuta.numeroBlocchi;
}

// Beside `RF_File`, under the first number no earlier failed file has taken.
std::string ReceiptPrinting::accantona(const std::string& file) {
    platform::Files& files = ctx_.services.files;
    for (int n = 1; n < 100000; ++n) {
        const std::string target = cfg_.RF_File + kSuffissoNonStampato + std::to_string(n) + ".txt";
        if (files.entryExists(target)) continue;
        if (!files.rename(file, target)) throw std::runtime_error("cannot set aside " + file + " as " + target);
        return target;
    }
    throw std::runtime_error("no free name to set aside " + file);
}

}  // namespace pontix::receipt

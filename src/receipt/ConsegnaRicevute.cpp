#include "receipt/ConsegnaRicevute.h"

#include <stdexcept>

#include "core/Absorb.h"
#include "core/Stampante.h"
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

bool modelloDiRicevute(const std::string& stampante) { return modelloDi(stampante) != nullptr; }

bool SelezionaStampante(platform::Printing& printer, const std::string& nome) {
    for (const platform::InstalledPrinter& installed : printer.installedPrinters()) {
        if (installed.DeviceName == nome) return printer.select(installed.DeviceName);
    }
    return false;
}

core::Task<> ConsegnaRicevute::LanciaFileRF() {
    // Its own copy: a save while the receipt prints may change the settings.
    const ConfigurazioneRicevute cfg = cfg_;
    platform::Files& files = ctx_.services.files;
    platform::Printing& printer = ctx_.services.printer;
    co_await core::stampantiLibere(ctx_.services.clock, ctx_.stampanti);
    const core::PresaStampanti presa(ctx_.stampanti, kDispositivoRicevute.nome);
    // Not installed, the receipt still prints, on the current printer: its report says so.
    const bool trovata = SelezionaStampante(printer, cfg.RF_Stampante);
    const Modello* modello = modelloDi(cfg.RF_Stampante);
    if (modello == nullptr) co_return;

    const std::string inStampa = cfg.RF_File + kSuffissoInStampa;
    // Left by a run that ended while printing it: it may be printed in part, so it is set aside.
    if (files.entryExists(inStampa)) {
        core::absorb("LanciaFileRF: file interrotto", [&] {
            const std::string target = accantona(cfg, inStampa);
            riporta(cfg, core::Risultato::Accantonato, "interrotto, in " + core::nomeFile(target));
            throw std::runtime_error(cfg.RF_File + " was left half printed; set aside as " + target);
        });
    }
    // Taken out of the way first: a file its writer still has open, however it shares it,
    // cannot be, and waits for the next tick; a file taken is never read while it is being written.
    lasciato_ = !files.takeClosed(cfg.RF_File, inStampa);
    if (lasciato_) co_return;
    // The printers are this job's until it ends: the current one is the one it went to.
    if (const std::optional<int> lavori = co_await stampaFile(*modello, inStampa)) {
        riporta(cfg, core::stampatoSu(trovata),
                core::nonTrovata(cfg.RF_Stampante, trovata) + "in " + std::to_string(*lavori) +
                    (*lavori == 1 ? " lavoro" : " lavori") + " su " + printer.currentDeviceName());
        if (!files.remove(inStampa))
            core::absorb("LanciaFileRF: cancella", [&] { throw std::runtime_error("cannot delete " + inStampa); });
        co_return;
    }
    core::absorb("LanciaFileRF: stampa", [&] {
        const std::string target = accantona(cfg, inStampa);
        riporta(cfg, core::Risultato::Accantonato, "non stampato, in " + core::nomeFile(target));
        throw std::runtime_error(cfg.RF_File + " did not print on \"" + ctx_.services.printer.currentDeviceName() +
                                 "\"; set aside as " + target);
    });
}

void ConsegnaRicevute::riporta(const ConfigurazioneRicevute& cfg, core::Risultato risultato, std::string dettaglio) {
    ctx_.diario.registra(kDispositivoRicevute, cfg.RF_File, risultato, std::move(dettaglio));
}

// A slip takes a job for every 41 rows; a receipt one for each of its blocks.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the model is an entry of the program's table of models
core::Task<std::optional<int>> ConsegnaRicevute::stampaFile(const Modello& modello, const std::string& file) {
    const auto bytes = ctx_.services.files.readAll(file);
    if (!bytes) co_return std::nullopt;
    const std::vector<std::string> campi = leggiCampi(*bytes);
    platform::Printing& printer = ctx_.services.printer;
    platform::Clock& clock = ctx_.services.clock;
    if (modello.profilo == nullptr) {
        if (!co_await stampaSlip(clock, printer, campi)) co_return std::nullopt;
        co_return static_cast<int>((campi.size() + kRigheSlip - 1) / kRigheSlip);
    }
    const Ricevuta ricevuta = componiRicevuta(campi);
    if (!co_await stampaDueCopie(clock, printer, ricevuta, *modello.profilo)) co_return std::nullopt;
    co_return ricevuta.numeroBlocchi;
}

// Beside `RF_File`, under the first number no earlier failed file has taken.
std::string ConsegnaRicevute::accantona(const ConfigurazioneRicevute& cfg, const std::string& file) {
    platform::Files& files = ctx_.services.files;
    for (int n = 1; n < 100000; ++n) {
        const std::string target = cfg.RF_File + kSuffissoNonStampato + std::to_string(n) + ".txt";
        if (files.entryExists(target)) continue;
        if (!files.rename(file, target)) throw std::runtime_error("cannot set aside " + file + " as " + target);
        return target;
    }
    throw std::runtime_error("no free name to set aside " + file);
}

}  // namespace pontix::receipt

/*
 * Joins the receipt printer's parts behind the core::Dispositivo interface. One settings record,
 * cfg_, is shared by them: loading and saving work through ReceiptSettings, while the lane and the
 * count of waiting files read it.
 */
#include "receipt/DispositivoRicevute.h"

#include "core/Absorb.h"
#include "receipt/ConsegnaRicevute.h"
#include "receipt/ReceiptSettings.h"

namespace pontix::receipt {

DispositivoRicevute::DispositivoRicevute(core::Context& ctx) : core::Dispositivo(kDispositivoRicevute), ctx_(ctx) {}

std::optional<std::string> DispositivoRicevute::inUso() const {
    if (!cfg_.RF_Active) return std::nullopt;
    return cfg_.RF_Stampante;
}

void DispositivoRicevute::carica(std::vector<std::string>& avvisi) { ReceiptSettings(ctx_, cfg_).carica(avvisi); }

void DispositivoRicevute::salva() { ReceiptSettings(ctx_, cfg_).salva(); }

core::LavoriFuoriCartelle DispositivoRicevute::lavoriFuoriCartelle() const {
    // With no file name the suffixes alone would be looked for.
    if (cfg_.RF_File.empty()) return {};
    platform::Files& files = ctx_.services.files;
    core::LavoriFuoriCartelle lavori;
    lavori.inAttesa = static_cast<int>(files.fileExists(cfg_.RF_File)) +
                      static_cast<int>(files.fileExists(cfg_.RF_File + kSuffissoInStampa));
    const core::Osservata dove = core::osservataDi(cfg_.RF_File);
    if (dove.cartella.empty()) return lavori;
    const std::string nonStampato = dove.nome + kSuffissoNonStampato;
    for (const std::string& name : files.listFiles(dove.cartella)) {
        // At least one character must stand between the suffix and ".txt": for "R.txt", "R.txt.non
        // stampato 3.txt" counts and "R.txt.non stampato .txt" does not.
        if (name.size() > nonStampato.size() + 4 && name.compare(0, nonStampato.size(), nonStampato) == 0 &&
            name.compare(name.size() - 4, 4, ".txt") == 0)
            ++lavori.accantonati;
    }
    return lavori;
}

// The lane keeps references to ctx_ and cfg_, so this device must outlive it.
core::Corsia DispositivoRicevute::corsia() { return corsiaRicevute(ctx_, cfg_); }

void DispositivoRicevute::primaApertura() {
    // The list is filled before a printer is selected in it; a failure here is absorbed, so the
    // selection below still runs.
    core::absorb("primaApertura: RF_StartUP_Valori", [&] { RF_StartUP_Valori(ctx_); });
    ctx_.form.setText(campi::RF_Printer, cfg_.RF_Stampante);
}

std::unique_ptr<core::Dispositivo> creaRicevute(core::Context& ctx) { return std::make_unique<DispositivoRicevute>(ctx); }

}  // namespace pontix::receipt

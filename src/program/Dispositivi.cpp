#include "program/Dispositivi.h"

#include <algorithm>
#include <cstring>

#include "courtesy/DispositivoPreconto.h"
#include "display/DispositivoDisplay.h"
#include "display/PassoDisplay.h"
#include "fiscal/DispositivoMisuratore.h"
#include "receipt/DispositivoRicevute.h"
#include "receipt/PassoRicevute.h"

namespace pontix::program {

namespace {

constexpr const core::DescrizioneDispositivo* kDispositivi[] = {
    &display::kDispositivoDisplay,
    &fiscal::kDispositivoMisuratore,
    &receipt::kDispositivoRicevute,
    &courtesy::kDispositivoPreconto,
};

}  // namespace

std::span<const core::DescrizioneDispositivo* const> dispositivi() { return kDispositivi; }

const core::DescrizioneDispositivo* descrizioneDi(core::Dispositivo dispositivo) {
    for (const core::DescrizioneDispositivo* d : kDispositivi)
        if (d->dispositivo == dispositivo) return d;
    return nullptr;
}

std::vector<core::CartellaDiLavoro> cartelleDiLavoro() {
    std::vector<core::CartellaDiLavoro> cartelle;
    for (const core::DescrizioneDispositivo* d : kDispositivi) cartelle.insert(cartelle.end(), d->cartelle.begin(), d->cartelle.end());
    std::sort(cartelle.begin(), cartelle.end(), [](const core::CartellaDiLavoro& a, const core::CartellaDiLavoro& b) {
        return std::strcmp(a.cartella, b.cartella) < 0;
    });
    return cartelle;
}

namespace {

std::function<std::vector<core::Osservata>()> doveDi(const core::Context& ctx, const core::DescrizioneDispositivo& d) {
    return [&ctx, &d] { return d.osserva(ctx); };
}

// A file left waiting counts only while it is still there.
std::function<bool()> fileLasciato(core::Context& ctx, std::function<bool()> lasciato, const std::string& file) {
    if (!lasciato) return {};
    return [&ctx, lasciato = std::move(lasciato), &file] { return lasciato() && ctx.services.files.fileExists(file); };
}

// Its jobs still in the transfer's hands, or a driver's answer that would not go.
std::function<bool()> misuratoreLasciato(core::Context& ctx, const core::InboxTransfer& transfer) {
    return [&ctx, &transfer] {
        const std::string& risposta = ctx.cfg.MF_File_Output;
        return transfer.lasciato(fiscal::kCodiceMisuratore) || (!risposta.empty() && ctx.services.files.fileExists(risposta));
    };
}

}  // namespace

std::vector<PollingCycle::Corsia> corsieDispositivi(core::Context& ctx, core::Routine<void> lanciaFileDLY,
                                                    core::InboxTransfer& transfer, core::Routine<void> lanciaFileRF,
                                                    std::function<bool()> displayLasciato,
                                                    std::function<bool()> ricevuteLasciato) {
    return {
        {display::kDispositivoDisplay.codice, [&ctx, dly = std::move(lanciaFileDLY)] { return display::passoDisplay(ctx, dly); },
         doveDi(ctx, display::kDispositivoDisplay), fileLasciato(ctx, std::move(displayLasciato), ctx.cfg.Display_File)},
        {fiscal::kDispositivoMisuratore.codice, [&ctx, &transfer] { return fiscal::passoMisuratore(ctx, transfer); },
         doveDi(ctx, fiscal::kDispositivoMisuratore), misuratoreLasciato(ctx, transfer)},
        {receipt::kDispositivoRicevute.codice, [&ctx, rf = std::move(lanciaFileRF)] { return receipt::passoRicevute(ctx, rf); },
         doveDi(ctx, receipt::kDispositivoRicevute), fileLasciato(ctx, std::move(ricevuteLasciato), ctx.cfg.RF_File)},
        {courtesy::kDispositivoPreconto.codice, [&ctx, &transfer] { return courtesy::passoPreconto(ctx, transfer); },
         doveDi(ctx, courtesy::kDispositivoPreconto),
         [&transfer] { return transfer.lasciato(courtesy::kCodicePreconto); }},
    };
}

const std::vector<core::ChiaveIni>& chiaviIni() {
    static const std::vector<core::ChiaveIni> tabella = [] {
        std::vector<std::span<const core::ChiaveIni>> chiavi;
        for (const core::DescrizioneDispositivo* d : kDispositivi) chiavi.push_back(d->chiavi());
        return core::tabellaChiavi(chiavi);
    }();
    return tabella;
}

}  // namespace pontix::program

#include "program/Dispositivi.h"

#include <algorithm>
#include <cstring>

#include "courtesy/CanalePreconto.h"
#include "courtesy/ChiaviPreconto.h"
#include "display/ChiaviDisplay.h"
#include "display/PassoDisplay.h"
#include "fiscal/CanaleMisuratore.h"
#include "fiscal/ChiaviMisuratore.h"
#include "receipt/ChiaviRicevute.h"
#include "receipt/PassoRicevute.h"

namespace pontix::program {

namespace {

constexpr ModuloDispositivo kModuli[] = {
    {display::chiaviDisplay, {}},
    {fiscal::chiaviMisuratore, fiscal::kCartelleMisuratore},
    {receipt::chiaviRicevute, {}},
    {courtesy::chiaviPreconto, courtesy::kCartellePreconto},
};

}  // namespace

std::span<const ModuloDispositivo> moduliDispositivi() { return kModuli; }

std::vector<core::CartellaDiLavoro> cartelleDiLavoro() {
    std::vector<core::CartellaDiLavoro> cartelle;
    for (const ModuloDispositivo& modulo : kModuli) cartelle.insert(cartelle.end(), modulo.cartelle.begin(), modulo.cartelle.end());
    std::sort(cartelle.begin(), cartelle.end(), [](const core::CartellaDiLavoro& a, const core::CartellaDiLavoro& b) {
        return std::strcmp(a.cartella, b.cartella) < 0;
    });
    return cartelle;
}

std::vector<PollingCycle::Corsia> corsieDispositivi(core::Context& ctx, core::Routine<void> lanciaFileDLY,
                                                    core::InboxTransfer& transfer, core::Routine<void> lanciaFileRF) {
    return {
        {"Display", [&ctx, dly = std::move(lanciaFileDLY)] { return display::passoDisplay(ctx, dly); }},
        {"Misuratore", [&ctx, &transfer] { return fiscal::passoMisuratore(ctx, transfer); }},
        {"Ricevute", [&ctx, rf = std::move(lanciaFileRF)] { return receipt::passoRicevute(ctx, rf); }},
        {"Preconto", [&ctx, &transfer] { return courtesy::passoPreconto(ctx, transfer); }},
    };
}

const std::vector<core::ChiaveIni>& chiaviIni() {
    static const std::vector<core::ChiaveIni> tabella = [] {
        std::vector<std::span<const core::ChiaveIni>> chiavi;
        for (const ModuloDispositivo& modulo : kModuli) chiavi.push_back(modulo.chiavi());
        return core::tabellaChiavi(chiavi);
    }();
    return tabella;
}

}  // namespace pontix::program

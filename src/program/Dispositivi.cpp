#include "program/Dispositivi.h"

#include <algorithm>
#include <cstring>

#include "courtesy/DispositivoPreconto.h"
#include "display/DispositivoDisplay.h"
#include "fiscal/DispositivoMisuratore.h"
#include "receipt/DispositivoRicevute.h"

namespace pontix::program {

namespace {

constexpr const core::DescrizioneDispositivo* kDispositivi[] = {
    &display::kDispositivoDisplay,
    &fiscal::kDispositivoMisuratore,
    &receipt::kDispositivoRicevute,
    &courtesy::kDispositivoPreconto,
};

constexpr const core::DescrizioneDispositivo* kNelLog[] = {
    &fiscal::kDispositivoMisuratore,
    &display::kDispositivoDisplay,
    &receipt::kDispositivoRicevute,
    &courtesy::kDispositivoPreconto,
};
static_assert(std::size(kNelLog) == std::size(kDispositivi));

}  // namespace

std::span<const core::DescrizioneDispositivo* const> dispositivi() { return kDispositivi; }

std::span<const core::DescrizioneDispositivo* const> dispositiviNelLog() { return kNelLog; }

std::vector<CartellaDiLavoro> cartelleDiLavoro() {
    std::vector<CartellaDiLavoro> cartelle;
    for (const core::DescrizioneDispositivo* d : kDispositivi)
        for (const char* cartella : d->cartelle) cartelle.push_back({cartella, d});
    std::sort(cartelle.begin(), cartelle.end(), [](const CartellaDiLavoro& a, const CartellaDiLavoro& b) {
        return std::strcmp(a.cartella, b.cartella) < 0;
    });
    return cartelle;
}

std::vector<PollingCycle::Corsia> corsieDispositivi(core::Context& ctx) {
    std::vector<PollingCycle::Corsia> corsie;
    for (const core::DescrizioneDispositivo* d : kDispositivi) corsie.push_back({d->codice, d->corsia(ctx)});
    return corsie;
}

std::span<const core::GruppoCampi> modulo() {
    static const std::vector<core::GruppoCampi> gruppi = [] {
        std::vector<core::GruppoCampi> g{core::kModuloGestaro};
        for (const core::DescrizioneDispositivo* d : kDispositivi) g.push_back(d->modulo);
        return g;
    }();
    return gruppi;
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

#include "program/Dispositivi.h"

#include "courtesy/ChiaviPreconto.h"
#include "display/ChiaviDisplay.h"
#include "fiscal/ChiaviMisuratore.h"
#include "receipt/ChiaviRicevute.h"

namespace pontix::program {

namespace {

constexpr ModuloDispositivo kModuli[] = {
    {display::chiaviDisplay},
    {fiscal::chiaviMisuratore},
    {receipt::chiaviRicevute},
    {courtesy::chiaviPreconto},
};

}  // namespace

std::span<const ModuloDispositivo> moduliDispositivi() { return kModuli; }

const std::vector<core::ChiaveIni>& chiaviIni() {
    static const std::vector<core::ChiaveIni> tabella = [] {
        std::vector<std::span<const core::ChiaveIni>> chiavi;
        for (const ModuloDispositivo& modulo : kModuli) chiavi.push_back(modulo.chiavi());
        return core::tabellaChiavi(chiavi);
    }();
    return tabella;
}

}  // namespace pontix::program

/*
 * Keeps the table of devices and derives from it the ordered lists, the working folders, the
 * device objects, their lanes, the form groups and the key table. The table's order carries
 * through to creation, form and keys, while the log has an order of its own. Lists that are handed
 * out as spans or references are built at the first call and kept in function statics, so they
 * stay valid for the callers.
 */
#include "program/Dispositivi.h"

#include <algorithm>
#include <cstring>

#include "courtesy/DispositivoPreconto.h"
#include "display/DispositivoDisplay.h"
#include "fiscal/DispositivoMisuratore.h"
#include "receipt/DispositivoRicevute.h"

namespace pontix::program {

namespace {

struct Voce {
    // Held by address, which is also how the lookups below recognise a device: a copy of a
    // description, even with the same codice, is not found.
    const core::DescrizioneDispositivo* dispositivo;
    // Its place in the log's start and end lines, which have always named the fiscal printer first.
    int postoNelLog;
    // At start-up its routines have always come after Gestaro's FTP and connection settings were
    // taken over.
    bool avvioDopoLeConnessioni;
    // Its `device` label in the metrics file: the chains' dashboards and alerts are written
    // against it, so it never changes.
    const char* etichettaMetriche;
};

// One line a device.
constexpr Voce kDispositivi[] = {
    {&display::kDispositivoDisplay, 2, false, "display"},
    {&fiscal::kDispositivoMisuratore, 1, false, "fiscal"},
    {&receipt::kDispositivoRicevute, 3, true, "receipt"},
    {&courtesy::kDispositivoPreconto, 4, true, "courtesy"},
};

std::vector<const core::DescrizioneDispositivo*> inOrdine(bool nelLog) {
    std::vector<Voce> voci(std::begin(kDispositivi), std::end(kDispositivi));
    if (nelLog) {
        // Places 2, 1, 3, 4 put the table's display, fiscal, receipt, courtesy in the order
        // fiscal, display, receipt, courtesy. The sort works on a copy, so the table's own order
        // is untouched.
        std::stable_sort(voci.begin(), voci.end(), [](const Voce& a, const Voce& b) { return a.postoNelLog < b.postoNelLog; });
    }
    std::vector<const core::DescrizioneDispositivo*> elenco;
    for (const Voce& v : voci) elenco.push_back(v.dispositivo);
    return elenco;
}

}  // namespace

std::span<const core::DescrizioneDispositivo* const> dispositivi() {
    // Static because the returned span only points into the vector; a plain local would leave it
    // dangling.
    static const std::vector<const core::DescrizioneDispositivo*> elenco = inOrdine(false);
    return elenco;
}

std::span<const core::DescrizioneDispositivo* const> dispositiviNelLog() {
    static const std::vector<const core::DescrizioneDispositivo*> elenco = inOrdine(true);
    return elenco;
}

bool avvioDopoLeConnessioni(const core::DescrizioneDispositivo& dispositivo) {
    for (const Voce& v : kDispositivi)
        if (v.dispositivo == &dispositivo) return v.avvioDopoLeConnessioni;
    return true;
}

const char* etichettaMetriche(const core::DescrizioneDispositivo& dispositivo) {
    for (const Voce& v : kDispositivi)
        if (v.dispositivo == &dispositivo) return v.etichettaMetriche;
    // kGestaro and kProgramma are not in the table and end here, so a caller must test the result
    // before using it as text.
    return nullptr;
}

std::vector<CartellaDiLavoro> cartelleDiLavoro() {
    std::vector<CartellaDiLavoro> cartelle;
    for (const core::DescrizioneDispositivo* d : dispositivi())
        for (const core::CartellaDispositivo& cartella : d->cartelle) cartelle.push_back({cartella.nome, cartella.ruolo, d});
    std::sort(cartelle.begin(), cartelle.end(), [](const CartellaDiLavoro& a, const CartellaDiLavoro& b) {
        // strcmp orders by the characters; a plain < on these pointers would order by address.
        // Upper and lower case count as different.
        return std::strcmp(a.cartella, b.cartella) < 0;
    });
    return cartelle;
}

// Unlike the shared lists, each call makes a new set of devices, owned by the caller and built on
// the given context.
DispositiviAlLavoro creaDispositivi(core::Context& ctx) {
    DispositiviAlLavoro elenco;
    for (const core::DescrizioneDispositivo* d : dispositivi()) elenco.push_back(d->crea(ctx));
    return elenco;
}

std::string nomeCorsia(const core::DescrizioneDispositivo& dispositivo) {
    return std::string("giro") + dispositivo.codice;
}

// The parameter hides the function of the same name: lanes are added for the devices passed in, in
// their order, so that order decides the turns.
void aggiungiCorsie(core::Corsie& corsie, const DispositiviAlLavoro& dispositivi, std::int64_t ricaduta) {
    for (const std::unique_ptr<core::Dispositivo>& d : dispositivi)
        corsie.aggiungi(nomeCorsia(d->descrizione()), d->corsia(), kIntervalloPolling, ricaduta);
}

std::span<const core::GruppoCampi> modulo() {
    static const std::vector<core::GruppoCampi> gruppi = [] {
        std::vector<core::GruppoCampi> g{core::kModuloGestaro};
        for (const core::DescrizioneDispositivo* d : dispositivi()) g.push_back(d->modulo);
        return g;
    }();
    return gruppi;
}

const std::vector<core::ChiaveIni>& chiaviIni() {
    static const std::vector<core::ChiaveIni> tabella = [] {
        // Only spans are gathered here, one a device in list order; tabellaChiavi makes from them
        // the table that is kept.
        std::vector<std::span<const core::ChiaveIni>> chiavi;
        for (const core::DescrizioneDispositivo* d : dispositivi()) chiavi.push_back(d->chiavi());
        return core::tabellaChiavi(chiavi);
    }();
    return tabella;
}

}  // namespace pontix::program

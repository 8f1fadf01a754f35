#include "receipt/ReceiptLayouts.h"

#include <cstddef>
#include <string_view>

#include "core/Stampante.h"
#include "receipt/CampiRicevuta.h"

namespace pontix::receipt {

namespace {

using Tipo = Impostazione::Tipo;

constexpr Impostazione dimensione(double punti, bool soloDopoIlPrimoBlocco = false) {
    return {Tipo::Dimensione, punti, "", soloDopoIlPrimoBlocco};
}
constexpr Impostazione carattere(const char* nome) { return {Tipo::Carattere, 0, nome}; }
constexpr Impostazione grassetto() { return {Tipo::Grassetto}; }
constexpr Impostazione testo(const char* righe) { return {Tipo::Testo, 0, righe}; }

// The TM-L90 driver's own fonts. Its setup also gave one more printer property the value 3
// right after each font; the printing service has no such property, so it is not set.
constexpr Impostazione kTML90Intestazione1[] = {dimensione(10), carattere("fontB12")};
constexpr Impostazione kTML90Intestazione2Copia1[] = {dimensione(10), carattere("fontA11")};
constexpr Impostazione kTML90Intestazione2Copia2[] = {dimensione(10, true), carattere("fontA11")};
constexpr Profilo kTML90{{}, kTML90Intestazione1, kTML90Intestazione2Copia1, kTML90Intestazione2Copia2, 10, 11};

constexpr Impostazione kKUBEInizioPagina[] = {dimensione(10), carattere("Courier New"), grassetto(),
                                               testo("\r\n\r\n")};
constexpr Profilo kKUBE{kKUBEInizioPagina, {}, {}, {}, 3, 4};

constexpr const char* kFineRiga = "\r\n";
constexpr int kRigheIntestazione1 = 4;
constexpr int kRigheIntestazione2 = 3;
// The row numbers that end the three blocks, from 0: 23 rows, then 22, then 22 and more.
constexpr std::size_t kFineBlocco[] = {22, 44, 66};

std::size_t bloccoDellaRiga(std::size_t riga) {
    return riga <= kFineBlocco[0] ? 0 : riga <= kFineBlocco[1] ? 1 : 2;
}

// The last row of a block goes without its line end, since the block is printed with one. Row
// 66 ends no block: it goes without it only when no row follows, or the next row would be
// printed on the same line.
bool senzaFineRiga(std::size_t riga, std::size_t righe) {
    if (riga == kFineBlocco[2]) return riga + 1 == righe;
    return riga == kFineBlocco[0] || riga == kFineBlocco[1];
}

// Padded to a fixed height: a line of one blank for every line short of the height.
void riempiFinoA(std::string& intestazione, int righe, int altezza) {
    for (int n = righe + 1; n <= altezza; ++n) intestazione += "\r\n ";
}

// A print a page at a time, with the others' turn between pages; once the printer refuses an
// operation nothing more is printed.
class Uscita {
public:
    Uscita(platform::Clock& clock, platform::Printing& printer) : clock_(clock), printer_(printer) {}

    // A print refused part-way drops its job: nothing prints it later with other output.
    core::Task<> stampa(std::string text) {
        if (ok_) ok_ = co_await core::stampaAPagine(clock_, printer_, std::move(text));
        if (!ok_) printer_.dropJob();
    }
    void fineLavoro() {
        if (ok_) ok_ = printer_.endJob();
    }
    core::Task<> imposta(std::span<const Impostazione> impostazioni, int blocco) {
        for (const Impostazione& i : impostazioni) {
            if (!ok_) co_return;
            if (i.soloDopoIlPrimoBlocco && blocco == 0) continue;
            switch (i.tipo) {
            case Tipo::Dimensione: printer_.setFontSize(i.dimensione); break;
            // A font the printer lacks leaves the current one: nothing to stop for.
            case Tipo::Carattere: printer_.setFontName(i.testo); break;
            case Tipo::Grassetto: printer_.setBold(true); break;
            case Tipo::Testo: co_await stampa(i.testo); break;
            }
        }
    }
    void inCima() {
        if (ok_) printer_.setPosition(0, 0);
    }
    bool ok() const { return ok_; }

private:
    platform::Clock& clock_;
    platform::Printing& printer_;
    bool ok_ = true;
};

std::string ripetuto(std::string_view text, int volte) {
    std::string all;
    for (int n = 0; n < volte; ++n) all += text;
    return all;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): awaited at once by its caller, whose frame holds the output, the receipt and its profile
core::Task<> stampaCopia(Uscita& uscita, const Ricevuta& r, const Profilo& p, int blocco, bool prima) {
    co_await uscita.imposta(p.primaIntestazione1, blocco);
    co_await uscita.stampa(r.intestazione1);
    co_await uscita.imposta(prima ? p.primaIntestazione2PrimaCopia : p.primaIntestazione2SecondaCopia, blocco);
    co_await uscita.stampa(r.intestazione2);
    co_await uscita.stampa(kFineRiga);
    co_await uscita.stampa(r.blocchi[static_cast<std::size_t>(blocco)]);
}

}  // namespace

const Profilo& profiloTML90() { return kTML90; }
const Profilo& profiloKUBE() { return kKUBE; }

Ricevuta componiRicevuta(const std::vector<std::string>& campi) {
    Ricevuta r;
    int righe1 = 0, righe2 = 0;
    std::vector<std::string_view> righe;
    for (const std::string& campo : campi) {
        const std::string_view marcatore = marcatoreDi(campo);
        if (marcatore == "I1") {
            r.intestazione1.append(contenutoDi(campo)).append(kFineRiga);
            ++righe1;
        } else if (marcatore == "I2") {
            r.intestazione2.append(contenutoDi(campo)).append(kFineRiga);
            ++righe2;
        } else if (marcatore == "RR") {
            righe.push_back(contenutoDi(campo));
        }
    }
    for (std::size_t k = 0; k < righe.size(); ++k) {
        std::string& blocco = r.blocchi[bloccoDellaRiga(k)];
        blocco += righe[k];
        if (!senzaFineRiga(k, righe.size())) blocco += kFineRiga;
    }
    riempiFinoA(r.intestazione1, righe1, kRigheIntestazione1);
    riempiFinoA(r.intestazione2, righe2, kRigheIntestazione2);
    if (righe.empty()) return r;
    const std::size_t ultimo = bloccoDellaRiga(righe.size() - 1);
    r.numeroBlocchi = static_cast<int>(ultimo) + 1;
    const std::size_t fine = kFineBlocco[ultimo];
    if (righe.size() + 1 < fine) r.riempimento = ripetuto(" \r\n", static_cast<int>(fine - righe.size()));
    return r;
}

// Awaited at once by the receipt's delivery, which holds the clock, the printer, the receipt and its profile.
// NOLINTBEGIN(cppcoreguidelines-avoid-reference-coroutine-parameters)
core::Task<bool> stampaDueCopie(platform::Clock& clock, platform::Printing& printer, const Ricevuta& r,
                                const Profilo& p) {
    // NOLINTEND(cppcoreguidelines-avoid-reference-coroutine-parameters)
    Uscita uscita(clock, printer);
    for (int blocco = 0; blocco < r.numeroBlocchi; ++blocco) {
        const bool ultimo = blocco + 1 == r.numeroBlocchi;
        co_await uscita.stampa("");
        uscita.inCima();
        co_await uscita.imposta(p.inizioPagina, blocco);
        co_await stampaCopia(uscita, r, p, blocco, true);
        if (ultimo) co_await uscita.stampa(r.riempimento);
        co_await uscita.stampa(ripetuto(kFineRiga, blocco == 0 ? p.separatorePrimoBlocco : p.separatoreAltriBlocchi));
        co_await stampaCopia(uscita, r, p, blocco, false);
        uscita.fineLavoro();
    }
    co_return uscita.ok();
}

// Between two slip jobs the others have their turn too.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): awaited at once by the receipt's delivery, which holds the clock, the printer and the fields
core::Task<bool> stampaSlip(platform::Clock& clock, platform::Printing& printer, const std::vector<std::string>& campi) {
    Uscita uscita(clock, printer);
    int righe = 0;
    for (std::size_t campo = 0; campo < campi.size(); ++campo) {
        ++righe;
        printer.setFontName("FontB11");
        // A field too short to hold content is an empty line: the rows below keep their place
        // on the form.
        co_await uscita.stampa(std::string(contenutoDi(campi[campo])));
        if (righe == kRigheSlip) {
            uscita.fineLavoro();
            righe = 0;
            if (uscita.ok() && campo + 1 < campi.size()) co_await core::Cedi(clock);
        }
        if (!uscita.ok()) co_return false;
    }
    if (righe != 0) uscita.fineLavoro();
    co_return uscita.ok();
}

}  // namespace pontix::receipt

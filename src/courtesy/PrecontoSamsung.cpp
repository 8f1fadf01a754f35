// The "SAMSUNG" pre-bill: three layouts (500, 350, 103), each a table of field rules, start
// steps and line actions that one loop carries out.
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Ean13.h"
#include "core/TextLines.h"
#include "courtesy/FormatiPreconto.h"
#include "courtesy/Preconto.h"

namespace pontix::courtesy {

namespace {

constexpr std::string_view kFontControl = "FontControl";
constexpr std::string_view kFontEan = "JAN13(EAN)";

// --- Field rules -------------------------------------------------------------------------------

enum class Se {
    Vuoto,           // the field is empty
    NonNumero,       // it does not read as a number
    Testo,           // it is exactly `testo`
    Intero,          // its whole part is `numero`
    Numero,          // it is the number `numero`
    DimensioneOtto,  // the line's size is 8 so far
    Sempre,
};

// What a rule sets; an empty font and a 0 leave that value as it is.
struct Effetto {
    std::string_view font = {};
    double dimensione = 0;
    double punti = 0;
};

struct Caso {
    Se se;
    Effetto effetto;
    std::string_view testo = {};
    std::int64_t numero = 0;
};

// --- Steps -------------------------------------------------------------------------------------

enum class Op {
    Logo,             // the logo block, when `Cort_Logo` is on
    Font,             // the font `testo`
    Dimensione,       // the font size `valore`
    FontRiga,         // the line's font, when set
    DimensioneRiga,   // the line's size, when set
    PuntiRiga,        // the line's point size, when set
    FontRigaDiventa,  // the line's font becomes `testo`
    ColoreRiga,       // red for colour "R", else black
    GrassettoRiga,    // bold on when the line's bold is 1
    Grassetto,        // bold on
    NienteGrassetto,  // bold off
    Stampa,           // print `testo`
    StampaTesto,      // print the line's text
    CodiceABarre,     // the line's text as an EAN-13 bar code
    FineLavoro,       // end the print job
};

struct Istruzione {
    Op op;
    std::string_view testo = {};
    double valore = 0;
};

enum class Quando { FineZero, FineNonZero, FineUno, FontCodice, PuntiSette, Sempre };

struct Azione {
    Quando quando;
    std::span<const Istruzione> istruzioni;
};

struct Layout {
    std::string_view nelNome;  // the device name holds it; "" for any
    std::string_view testoVuoto;
    std::span<const Caso> codiceDimensione;  // field 3
    std::span<const Caso> codiceFont;        // field 4
    std::string_view fontIniziale;
    double puntiIniziali;
    std::span<const Istruzione> avvio;
    bool logoFacoltativo;  // a logo that cannot be drawn is left out, not an error page
    std::span<const Azione> azioni;
};

// --- Layout 500 --------------------------------------------------------------------------------

constexpr Caso kDimensione500[] = {
    {Se::Vuoto, {.dimensione = 9}},
    {Se::Testo, {.dimensione = 9}, "9"},
    {Se::Testo, {.dimensione = 8}, "8"},
    {Se::Testo, {.dimensione = 18}, "18"},
    {Se::Sempre, {.dimensione = 9}},
};
constexpr Caso kFont500[] = {
    {Se::Vuoto, {"FontA15cpi", 9}},
    {Se::DimensioneOtto, {"FontB17cpi", 9}},
    {Se::NonNumero, {"FontA15cpi", 9}},
    {Se::Intero, {"FontA15cpi", 9}, {}, 0},
    {Se::Intero, {"FontA15cpi", 9}, {}, 13},
    {Se::Sempre, {"FontA15cpi", 18}},
};
constexpr Istruzione kAvvio500[] = {
    {Op::Logo}, {Op::Dimensione, {}, 9}, {Op::Font, kFontControl}, {Op::Stampa, "w"}};
constexpr Istruzione kTesto500[] = {{Op::FontRiga},   {Op::DimensioneRiga}, {Op::ColoreRiga},
                               {Op::GrassettoRiga}, {Op::StampaTesto},  {Op::NienteGrassetto}};
constexpr Istruzione kFine500[] = {
    {Op::Dimensione, {}, 9}, {Op::Font, kFontControl}, {Op::Stampa, "P"}, {Op::FineLavoro}};
constexpr Azione kAzioni500[] = {{Quando::FineZero, kTesto500}, {Quando::FineNonZero, kFine500}};

// --- Layouts 350 and 103 -----------------------------------------------------------------------

constexpr Istruzione kAvvioLogo[] = {{Op::Logo}};
constexpr Istruzione kCodiceABarre[] = {{Op::Dimensione, {}, 8.5}, {Op::Font, kFontControl},
                                   {Op::Stampa, "r"},         {Op::Stampa, "x"},
                                   {Op::DimensioneRiga},      {Op::CodiceABarre}};
constexpr Istruzione kTestoPunti[] = {{Op::FontRiga}, {Op::PuntiRiga}, {Op::StampaTesto}};

constexpr Caso kDimensione350[] = {
    {Se::Vuoto, {.punti = 10}},
    {Se::NonNumero, {.punti = 10}},
    {Se::Numero, {.punti = 10}, {}, 8},
    {Se::Sempre, {.punti = 14}},
};
constexpr Caso kFont350[] = {
    {Se::Vuoto, {"FontA1x1"}},
    {Se::NonNumero, {"FontA1x1"}},
    {Se::Intero, {"FontA1x1"}, {}, 0},
    {Se::Intero, {"FontA1x1"}, {}, 1},
    {Se::Intero, {kFontEan, 18}, {}, 13},
    {Se::Sempre, {}},
};
constexpr Istruzione kFine350[] = {{Op::Dimensione, {}, 9.5}, {Op::Font, kFontControl}, {Op::Stampa, " "},
                              {Op::Stampa, " "},         {Op::Stampa, "P"},        {Op::FineLavoro}};
constexpr Azione kAzioni350[] = {
    {Quando::FineUno, kFine350}, {Quando::FontCodice, kCodiceABarre}, {Quando::Sempre, kTestoPunti}};

constexpr Caso kDimensione103[] = {
    {Se::Vuoto, {.punti = 7}},
    {Se::NonNumero, {.punti = 7}},
    {Se::Numero, {.punti = 7}, {}, 8},
    {Se::Sempre, {.punti = 14}},
};
constexpr Caso kFont103[] = {
    {Se::Vuoto, {"FontB1x1"}},
    {Se::NonNumero, {"FontB1x1"}},
    {Se::Intero, {"FontB1x1"}, {}, 0},
    {Se::Intero, {"FontB1x2"}, {}, 1},
    {Se::Intero, {kFontEan, 18}, {}, 13},
    {Se::Sempre, {}},
};
constexpr Istruzione kFine103[] = {{Op::FontRiga},     {Op::Stampa, " "}, {Op::Stampa, " "},
                              {Op::Stampa, " "}, {Op::Stampa, " "}, {Op::FineLavoro}};
// Small text always prints in "FontB1x1", and later lines without a font code keep it.
constexpr Istruzione kTestoPiccolo103[] = {
    {Op::FontRigaDiventa, "FontB1x1"}, {Op::Font, "FontB1x1"}, {Op::Dimensione, {}, 7}, {Op::StampaTesto}};
constexpr Azione kAzioni103[] = {{Quando::FineUno, kFine103},
                                 {Quando::FontCodice, kCodiceABarre},
                                 {Quando::PuntiSette, kTestoPiccolo103},
                                 {Quando::Sempre, kTestoPunti}};

// In the order the device name is tested.
constexpr Layout kLayouts[] = {
    {"500", "a", kDimensione500, kFont500, {}, 0, kAvvio500, true, kAzioni500},
    {"350", "", kDimensione350, kFont350, "FontA1x1", 10, kAvvioLogo, false, kAzioni350},
    {"", "", kDimensione103, kFont103, {}, 0, kAvvioLogo, false, kAzioni103},
};

constexpr Istruzione kPaginaErrore[] = {{Op::Dimensione, {}, 9},
                                   {Op::Font, "FontA12cpi"},
                                   {Op::Grassetto},
                                   {Op::Stampa, "ERRORE: file scontrino mancante o errato!"},
                                   {Op::NienteGrassetto},
                                   {Op::FineLavoro}};

const Layout& layoutDi(const std::string& deviceName) {
    for (const Layout& layout : kLayouts)
        if (deviceName.find(layout.nelNome) != std::string::npos) return layout;
    return kLayouts[std::size(kLayouts) - 1];
}

// What the job's lines have set so far; an empty font and a 0 mean not set.
struct StatoRiga {
    std::string testo;
    std::int64_t fine = 0;
    double punti = 0;
    double dimensione = 0;
    std::string font;
    std::int64_t grassetto = 0;
    std::string colore;
};

constexpr std::int64_t kScala = 10000;  // a read number is held in ten-thousandths

class StampaSamsung {
public:
    StampaSamsung(core::Context& ctx, const ConfigurazionePreconto& cfg, const Layout& layout)
        : ctx_(ctx), cfg_(cfg), printer_(ctx.services.printer), layout_(layout) {
        stato_.font = std::string(layout.fontIniziale);
        stato_.punti = layout.puntiIniziali;
        logo_ = ctx.cfg.GestaroFolder + kFileLogo;
    }

    // False when the layout cannot go on: the error page has been printed instead.
    bool avvia() {
        for (const Istruzione& istruzione : layout_.avvio) {
            if (istruzione.op != Op::Logo) {
                esegui(istruzione);
            } else if (!bloccoLogo()) {
                paginaErrore(printer_);
                return false;
            }
        }
        return true;
    }

    // Every line and job of the pre-bill was taken by the printer.
    bool stampato() const { return !rifiutato_; }

    void stampaRiga(std::string_view riga) {
        const auto campi = splitFields(riga);
        for (std::size_t i = 0; i < campi.size(); ++i) applicaCampo(i + 1, campi[i]);
        for (const Azione& azione : layout_.azioni) {
            if (!vale(azione.quando)) continue;
            for (const Istruzione& istruzione : azione.istruzioni) esegui(istruzione);
            return;
        }
    }

    static void paginaErrore(platform::Printing& printer) {
        StatoRiga nessuno;
        for (const Istruzione& istruzione : kPaginaErrore) eseguiSu(printer, istruzione, nessuno);
    }

    // The driver's bar-code font where the printer has it; otherwise the symbol drawn by the
    // program, so the code still scans; a text with no symbol prints as it is.
    static bool stampaCodiceABarre(platform::Printing& printer, const std::string& testo) {
        if (printer.setFontName(std::string(kFontEan))) return printer.printLine(testo);
        if (const auto simbolo = core::simboloEan13(testo)) return printer.drawEan13(*simbolo);
        return printer.printLine(testo);
    }

private:
    // The logo comes out as a print job of its own, ahead of the pre-bill.
    bool bloccoLogo() {
        if (!cfg_.Cort_Logo) return true;
        printer_.setPosition(0, 0);
        const bool disegnato = printer_.drawBitmap(logo_);
        if (!disegnato && !layout_.logoFacoltativo) return false;
        if (!printer_.endJob()) rifiutato_ = true;
        return true;
    }

    void applicaCampo(std::size_t numero, std::string_view campo) {
        switch (numero) {
        case 1: stato_.testo = campo.empty() ? std::string(layout_.testoVuoto) : std::string(campo); break;
        case 2: applicaIntero(campo, comeNumero(campo), stato_.fine); break;
        case 3: applicaCasi(layout_.codiceDimensione, campo, comeNumero(campo)); break;
        case 4: applicaCasi(layout_.codiceFont, campo, comeNumero(campo)); break;
        case 5: applicaIntero(campo, comeNumero(campo), stato_.grassetto); break;
        case 6: stato_.colore = campo.empty() ? "N" : std::string(campo); break;
        default: break;
        }
    }

    std::optional<std::int64_t> comeNumero(std::string_view campo) const {
        return core::parseNumber(std::string(campo), ctx_.numbers());
    }

    // Empty gives 0, a number its whole part; a text that is no number keeps the earlier value.
    static void applicaIntero(std::string_view campo, const std::optional<std::int64_t>& valore, std::int64_t& target) {
        if (campo.empty()) target = 0;
        else if (valore) target = *valore / kScala;
    }

    void applicaCasi(std::span<const Caso> casi, std::string_view campo, const std::optional<std::int64_t>& valore) {
        for (const Caso& caso : casi) {
            if (!applica(caso, campo, valore)) continue;
            if (!caso.effetto.font.empty()) stato_.font = std::string(caso.effetto.font);
            if (caso.effetto.dimensione != 0) stato_.dimensione = caso.effetto.dimensione;
            if (caso.effetto.punti != 0) stato_.punti = caso.effetto.punti;
            return;
        }
    }

    bool applica(const Caso& caso, std::string_view campo, const std::optional<std::int64_t>& valore) const {
        switch (caso.se) {
        case Se::Vuoto: return campo.empty();
        case Se::NonNumero: return !valore;
        case Se::Testo: return campo == caso.testo;
        case Se::Intero: return valore && *valore / kScala == caso.numero;
        case Se::Numero: return valore && *valore == caso.numero * kScala;
        case Se::DimensioneOtto: return stato_.dimensione == 8;
        case Se::Sempre: return true;
        }
        return false;
    }

    bool vale(Quando quando) const {
        switch (quando) {
        case Quando::FineZero: return stato_.fine == 0;
        case Quando::FineNonZero: return stato_.fine != 0;
        case Quando::FineUno: return stato_.fine == 1;
        case Quando::FontCodice: return stato_.font == kFontEan;
        case Quando::PuntiSette: return stato_.punti == 7;
        case Quando::Sempre: return true;
        }
        return false;
    }

    void esegui(const Istruzione& istruzione) {
        if (!eseguiSu(printer_, istruzione, stato_)) rifiutato_ = true;
    }

    // False when the printer refused what the step sent it.
    static bool eseguiSu(platform::Printing& printer, const Istruzione& istruzione, StatoRiga& stato) {
        switch (istruzione.op) {
        case Op::Logo: break;  // `avvia` runs it: only the layout knows what its failure means
        case Op::Font: printer.setFontName(std::string(istruzione.testo)); break;
        case Op::Dimensione: printer.setFontSize(istruzione.valore); break;
        case Op::FontRiga: if (!stato.font.empty()) printer.setFontName(stato.font); break;
        case Op::DimensioneRiga: if (stato.dimensione != 0) printer.setFontSize(stato.dimensione); break;
        case Op::PuntiRiga: if (stato.punti != 0) printer.setFontSize(stato.punti); break;
        case Op::FontRigaDiventa: stato.font = std::string(istruzione.testo); break;
        case Op::ColoreRiga:
            printer.setColour(stato.colore == "R" ? platform::Colour{255, 0, 0} : platform::Colour{0, 0, 0});
            break;
        case Op::GrassettoRiga: if (stato.grassetto == 1) printer.setBold(true); break;
        case Op::Grassetto: printer.setBold(true); break;
        case Op::NienteGrassetto: printer.setBold(false); break;
        case Op::Stampa: return printer.printLine(std::string(istruzione.testo));
        case Op::StampaTesto: return printer.printLine(stato.testo);
        case Op::CodiceABarre: return stampaCodiceABarre(printer, stato.testo);
        case Op::FineLavoro: return printer.endJob();
        }
        return true;
    }

    core::Context& ctx_;
    const ConfigurazionePreconto& cfg_;
    platform::Printing& printer_;
    const Layout& layout_;
    StatoRiga stato_;
    std::string logo_;
    bool rifiutato_ = false;
};

}  // namespace

// The job is read before the printer is chosen, and a job that cannot be read gets its error
// page on the courtesy printer, never on whichever printer another part used last.
bool Preconto::Preconto_SAMSUNG(const std::string& job) {
    platform::Printing& printer = ctx_.services.printer;
    const std::string porta = strictPortName(cfg_.Cort_Com, ctx_.numbers());
    const auto contenuto = ctx_.services.files.readAll(job);
    if (!SelezionaStampantePorta(porta, true)) {
        // Gestaro can print the pre-bill again; it is not tried again here.
        ctx_.services.messages.show("Stampante NON trovata", platform::MessageButtons::Ok);
        return false;
    }
    if (!contenuto) {
        StampaSamsung::paginaErrore(printer);
        return false;
    }
    StampaSamsung stampa(ctx_, cfg_, layoutDi(printer.currentDeviceName()));
    if (!stampa.avvia()) return false;
    core::TextLines righe(*contenuto);
    while (const auto riga = righe.next()) stampa.stampaRiga(*riga);
    return stampa.stampato();
}

}  // namespace pontix::courtesy

/*
 * Turns what the outboxes hold at a close into a short text, and at the next start uses that text
 * to decide which of those files stay where they are. `inizia` comes first: it parses the old text
 * into `precedente_`, looks for a report if that run was interrupted, and only then overwrites the
 * file. `daLasciare` answers from `precedente_` and `segnata_`, so before `inizia` it refuses
 * every file. `chiudi` writes the list that the following run will parse. Writing and parsing
 * share the constants below and one field order, so they must change together.
 */
#include "program/Sessione.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "platform/AsciiCase.h"
#include "program/Dispositivi.h"
#include "platform/Reports.h"

namespace pontix::program {

namespace {

constexpr std::string_view kIntestazione = "Pontix sessione";
constexpr std::string_view kInCorso = "in corso";
constexpr std::string_view kChiusa = "chiusa";
constexpr std::string_view kFine = "fine";
constexpr std::string_view kFineRiga = "\r\n";
constexpr std::string_view kEstensioneRapporto = ".dmp";

// Whole lines only: a text that does not end with its line end was cut, and says nothing.
std::optional<std::vector<std::string_view>> righeDi(std::string_view testo) {
    // The views point into the caller's text and are valid only while it lives. An empty text
    // gives an empty list, not a failure; `leggiSessione` turns it down by its count of lines.
    std::vector<std::string_view> righe;
    while (!testo.empty()) {
        const std::size_t fine = testo.find(kFineRiga);
        if (fine == std::string_view::npos) return std::nullopt;
        righe.push_back(testo.substr(0, fine));
        testo.remove_prefix(fine + kFineRiga.size());
    }
    return righe;
}

// A decimal number and the blank after it.
bool numeroDi(std::string_view& riga, std::uint64_t& numero) {
    const char* const inizio = riga.data();
    const char* const fine = inizio + riga.size();
    const auto [dopo, errore] = std::from_chars(inizio, fine, numero);
    // A number too big for 64 bits, a sign or a leading blank fails here. The end is tested before
    // `*dopo` is read, since a view has no terminator to stop at. From "42 1200 x" the number is
    // 42 and `riga` becomes "1200 x".
    if (errore != std::errc{} || dopo == inizio || dopo == fine || *dopo != ' ') return false;
    riga.remove_prefix(static_cast<std::size_t>(dopo - inizio) + 1);
    return true;
}

// "<volume> <number> <size> <write time> \Name\file"
std::optional<Lasciato> lasciatoDi(std::string_view riga) {
    Lasciato l;
    platform::FileStamp& id = l.identita;
    // Each call consumes its field, so the order must be that of `rigaDi`. From "7 42 1200 99
    // \Uscita\a b.txt" four numbers are taken and the rest, blanks included, is the path.
    if (!numeroDi(riga, id.volume) || !numeroDi(riga, id.identity) || !numeroDi(riga, id.size) ||
        !numeroDi(riga, id.modified))
        return std::nullopt;
    if (riga.size() < 2 || riga.front() != '\\') return std::nullopt;
    l.percorso = std::string(riga);
    return l;
}

// The path goes last because it may hold blanks; the numbers before it cannot.
std::string rigaDi(const Lasciato& l) {
    const platform::FileStamp& id = l.identita;
    return std::to_string(id.volume) + " " + std::to_string(id.identity) + " " + std::to_string(id.size) + " " +
           std::to_string(id.modified) + " " + l.percorso + std::string(kFineRiga);
}

}  // namespace

std::string testoInCorso() {
    return std::string(kIntestazione) + std::string(kFineRiga) + std::string(kInCorso) + std::string(kFineRiga);
}

std::string testoChiusa(const std::vector<Lasciato>& lasciati) {
    std::string testo = std::string(kIntestazione) + std::string(kFineRiga) + std::string(kChiusa) + std::string(kFineRiga);
    for (const Lasciato& l : lasciati) testo += rigaDi(l);
    // The closing line shows that the list is complete: a text cut exactly between two lines would
    // otherwise pass for a shorter list.
    return testo + std::string(kFine) + std::string(kFineRiga);
}

StatoSessione leggiSessione(std::string_view testo) {
    const StatoSessione interrotta{FineSessione::Interrotta, {}};
    const auto righe = righeDi(testo);
    if (!righe || righe->size() < 2 || (*righe)[0] != kIntestazione) return interrotta;
    // With only the heading and "chiusa", `back()` is "chiusa" itself, so the text still reads as
    // interrupted.
    if ((*righe)[1] != kChiusa || righe->back() != kFine) return interrotta;
    StatoSessione chiusa{FineSessione::Regolare, {}};
    // The file lines lie between the two opening lines and the last: of five lines, those at 2 and
    // 3. One unreadable line discards the whole list, not just its own file.
    for (std::size_t i = 2; i + 1 < righe->size(); ++i) {
        auto l = lasciatoDi((*righe)[i]);
        if (!l) return interrotta;
        chiusa.lasciati.push_back(std::move(*l));
    }
    return chiusa;
}

std::string Sessione::percorso() const { return ctx_.paths.programFolder + kFileSessione; }

// Read before it is written again: while it says "in corso", its write time is when that run
// started, which tells its report from older ones.
void Sessione::inizia() {
    platform::Files& files = ctx_.services.files;
    const std::string path = percorso();
    precedente_ = {};
    segnata_ = false;
    rapporto_.reset();
    nota_.clear();
    if (files.entryExists(path)) {
        const auto testo = files.readAll(path);
        // A file that exists but cannot be read counts as interrupted, unlike a missing one, which
        // leaves `Sconosciuta` and no note.
        precedente_ = testo ? leggiSessione(*testo) : StatoSessione{FineSessione::Interrotta, {}};
        if (precedente_.fine == FineSessione::Interrotta) {
            const auto scritta = files.identityOf(path);
            if (scritta) rapporto_ = rapportoDopo(scritta->modified);
            nota_ = notaInterrotta();
        }
    }
    // `segnata_` stays false when the write fails, so `daLasciare` refuses everything even if the
    // caller catches the exception.
    segnata_ = files.replaceContents(path, testoInCorso());
    if (!segnata_) throw std::runtime_error("cannot write " + path);
}

bool Sessione::daLasciare(const std::string& cartella, const std::string& nome) {
    if (!segnata_ || precedente_.fine != FineSessione::Regolare) return false;
    // Built just as `chiudi` builds it, and compared exactly, letter case included.
    const std::string dove = cartella + "\\" + nome;
    const auto lasciato = std::find_if(precedente_.lasciati.begin(), precedente_.lasciati.end(),
                                       [&](const Lasciato& l) { return l.percorso == dove; });
    if (lasciato == precedente_.lasciati.end()) return false;
    const auto ora = ctx_.services.files.identityOf(ctx_.paths.programFolder + dove);
    return ora && *ora == lasciato->identita;
}

// What the outboxes hold now was never handed over; a file whose identity cannot be had, or
// whose name a line cannot hold, is not listed and is set aside at the next start.
void Sessione::chiudi() {
    platform::Files& files = ctx_.services.files;
    std::vector<Lasciato> lasciati;
    for (const CartellaDiLavoro& c : cartelleDiLavoro()) {
        if (c.ruolo != core::RuoloCartella::Uscita) continue;
        const std::string folder = ctx_.paths.programFolder + c.cartella;
        for (const std::string& nome : files.listFiles(folder)) {
            if (nome.find_first_of("\r\n") != std::string::npos) continue;
            if (const auto id = files.identityOf(folder + "\\" + nome))
                lasciati.push_back({std::string(c.cartella) + "\\" + nome, *id});
        }
    }
    // If this fails, the next start finds no new list to go by.
    if (!files.replaceContents(percorso(), testoChiusa(lasciati))) throw std::runtime_error("cannot write " + percorso());
}

// The newest report written since that run started, by its write time, below the program folder.
std::optional<std::string> Sessione::rapportoDopo(std::uint64_t inizio) const {
    platform::Files& files = ctx_.services.files;
    const std::string folder = ctx_.paths.programFolder + "\\" + platform::kReportsFolderName;
    std::optional<std::string> trovato;
    std::uint64_t scritto = 0;
    for (const std::string& nome : files.listFiles(folder)) {
        if (!platform::endsWithIgnoringCase(nome, kEstensioneRapporto)) continue;
        const auto id = files.identityOf(folder + "\\" + nome);
        if (!id || id->modified < inizio) continue;
        // A report written at the very moment of `inizio` counts. On equal times the greater name
        // wins, so the order of the listing does not matter: from 100, with a.dmp at 90 and b.dmp
        // and c.dmp at 150, c.dmp is taken.
        if (!trovato || id->modified > scritto || (id->modified == scritto && nome > *trovato)) {
            trovato = nome;
            scritto = id->modified;
        }
    }
    if (!trovato) return std::nullopt;
    return std::string(platform::kReportsFolderName) + "\\" + *trovato;
}

// " (la sessione precedente non si è chiusa regolarmente; rapporto in Rapporti\...)"
std::string Sessione::notaInterrotta() const {
    // The blank after `\xE8` also ends the escape: a "c" right behind it would be read as another
    // hex digit. `rapporto_` must be set before this is called.
    return std::string(" (la sessione precedente non si \xE8 chiusa regolarmente; ") +
           (rapporto_ ? "rapporto in " + *rapporto_ : std::string("nessun rapporto")) + ")";
}

}  // namespace pontix::program

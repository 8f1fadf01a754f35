#include "program/StoricoLavori.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <vector>

#include "program/Dispositivi.h"

namespace pontix::program {

namespace {

using core::DescrizioneDispositivo;
using core::Risultato;

// Every name the history goes by: the devices, and what reports besides them.
const std::vector<const DescrizioneDispositivo*>& chiRiporta() {
    static const std::vector<const DescrizioneDispositivo*> tutti = [] {
        std::vector<const DescrizioneDispositivo*> n(dispositivi().begin(), dispositivi().end());
        n.push_back(&kGestaro);
        n.push_back(&kProgramma);
        return n;
    }();
    return tutti;
}

// Each outcome as the history says it and, for a failure, as the tray tells it.
struct TestoRisultato {
    Risultato risultato;
    const char* storico;
    const char* avviso;
};

constexpr TestoRisultato kRisultati[] = {
    {Risultato::Consegnato, "consegnato", ""},
    {Risultato::Risposto, "confermato dal driver", ""},
    {Risultato::Scartato, "non confermato dal driver, scartato", "scontrino non confermato dal driver"},
    {Risultato::NonConsegnato, "non consegnato al driver", "scontrino non consegnato al driver"},
    {Risultato::Stampato, "stampato", ""},
    {Risultato::StampatoAltrove, "stampato su un'altra stampante", "stampante non trovata, stampato altrove"},
    {Risultato::NonStampato, "non stampato", "lavoro non stampato"},
    {Risultato::Accantonato, "messo da parte", "lavoro non stampato, messo da parte"},
    {Risultato::AccantonatoDallIngresso, "trovato in ingresso col nome di un nuovo lavoro, messo da parte",
     "lavoro trovato in ingresso col nome di un nuovo lavoro, messo da parte"},
    {Risultato::AccantonatoAllAvvio, "messo da parte all'avvio", ""},
    {Risultato::Mostrato, "mostrato sul display", ""},
    {Risultato::PortaNonAperta, "porta del display non aperta", "porta del display non aperta"},
    {Risultato::PortaNonImpostata, "porta del display non impostata", "porta del display non impostata"},
    {Risultato::IniNonTrovato, "_Local.ini di Gestaro non trovato", "_Local.ini di Gestaro non trovato"},
    {Risultato::NonSpostato, "fermo, non preso dalla cartella", "lavoro fermo, non preso dalla cartella"},
    {Risultato::NonCancellato, "consegnato, non cancellato", "lavoro consegnato, non cancellato"},
    {Risultato::Rimandato, "rimandato", ""},
};

const TestoRisultato& testoDi(Risultato risultato) {
    for (const TestoRisultato& t : kRisultati)
        if (t.risultato == risultato) return t;
    return kRisultati[0];
}

constexpr const char* kSeparatore = " - ";
constexpr const char* kPrefissoAccantonati = "Accantonati\\";

bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// A detail of ours closes what it opens; a file name's "(1)" followed by " - outcome (...)" does not.
bool parenthesesBalance(const std::string& text) {
    int depth = 0;
    for (const char c : text) {
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) return false;
    }
    return depth == 0;
}

// `rest` is "file - outcome" or "file - outcome (detail)"; the file's name may itself hold " - ".
std::optional<core::Lavoro> esitoDaTesto(const DescrizioneDispositivo* dispositivo, const std::string& rest) {
    std::optional<core::Lavoro> found;
    std::size_t foundAt = std::string::npos;
    for (const TestoRisultato& t : kRisultati) {
        const std::string marker = std::string(kSeparatore) + t.storico;
        for (std::size_t at = rest.find(marker); at != std::string::npos && at < foundAt;
             at = rest.find(marker, at + 1)) {
            const std::string after = rest.substr(at + marker.size());
            const bool bare = after.empty();
            // An empty detail is never written: "()" belongs to the file's name.
            const bool detailed = after.size() > 3 && startsWith(after, " (") && after.back() == ')' &&
                                  parenthesesBalance(after.substr(2, after.size() - 3));
            if (!bare && !detailed) continue;
            found = core::Lavoro{dispositivo, rest.substr(0, at), t.risultato,
                                 detailed ? after.substr(2, after.size() - 3) : std::string()};
            foundAt = at;
            break;
        }
    }
    return found;
}

// A path of our own making, kept to the set-aside jobs' folder: nothing climbs out of it, each
// of its parts a plain name.
bool sottoAccantonati(const std::string& path) {
    if (!startsWith(path, kPrefissoAccantonati)) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('\\', start), path.size());
        if (!nomeSemplice(std::string_view(path).substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

// What Windows itself would take as a name in a folder and nothing more: no separator, no drive,
// no character the file system reserves, not "." or "..", and no final dot or blank, which the
// system drops (so "..." and ". ." name the folder above).
bool nomeSemplice(std::string_view nome) {
    if (nome.empty() || nome.back() == '.' || nome.back() == ' ') return false;
    for (const char c : nome) {
        if (static_cast<unsigned char>(c) < 32 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

std::string nomeDispositivo(const DescrizioneDispositivo* dispositivo) { return dispositivo ? dispositivo->nome : ""; }

std::string testoEsito(const core::Lavoro& lavoro) {
    std::string text = testoDi(lavoro.risultato).storico;
    if (!lavoro.dettaglio.empty()) text += " (" + lavoro.dettaglio + ")";
    return text;
}

std::string testoEsito(const VoceStorico& voce) {
    std::string text = testoEsito(voce.lavoro);
    if (voce.tentativi > 1) text += ", " + std::to_string(voce.tentativi) + " tentativi";
    if (voce.rimandato) text += ", rimandato";
    return text;
}

std::string testoAvviso(const core::Lavoro& lavoro) {
    return nomeDispositivo(lavoro.dispositivo) + ": " + testoDi(lavoro.risultato).avviso;
}

std::string testoOra(const platform::Clock::LocalTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                  t.second);
    return text;
}

std::optional<core::Lavoro> lavoroDaRiga(const std::string& text) {
    for (const DescrizioneDispositivo* d : chiRiporta()) {
        const std::string head = std::string(d->nome) + kSeparatore;
        if (startsWith(text, head)) return esitoDaTesto(d, text.substr(head.size()));
    }
    return std::nullopt;
}

// Set aside while the program ran, the detail names the job's new path; at start-up, the folder
// it went into, under its own name.
std::optional<std::string> percorsoAccantonato(const VoceStorico& voce) { return percorsoAccantonato(voce.lavoro); }

std::optional<std::string> percorsoAccantonato(const core::Lavoro& lavoro) {
    const std::string in = "in ";
    if (!startsWith(lavoro.dettaglio, in)) return std::nullopt;
    std::string path = lavoro.dettaglio.substr(in.size());
    if (lavoro.risultato == Risultato::AccantonatoAllAvvio) {
        path += "\\" + lavoro.file;
    } else if (lavoro.risultato != Risultato::Accantonato && lavoro.risultato != Risultato::AccantonatoDallIngresso) {
        return std::nullopt;
    }
    // The job goes back to its outbox under its name: a name that is a path would take it anywhere.
    if (!nomeSemplice(lavoro.file) || !sottoAccantonati(path)) return std::nullopt;
    return path;
}

// Every job is an entry and a log line of its own, even under a name used before ("SCONTRINO.TXT"
// for every receipt). Only a job that stays for a later pass and fails again the same way is
// the same entry, with its tries counted and the time of the last one: it neither floods the
// history nor hides that it is still being tried.
void StoricoLavori::registra(const core::Lavoro& lavoro) {
    if (altroTentativo(lavoro)) return;
    ricordaAccantonato(lavoro);
    aggiungi(ctx_.services.clock.localTime(), lavoro);
    log_.scrivi(nomeDispositivo(lavoro.dispositivo) + kSeparatore + lavoro.file + kSeparatore + testoEsito(lavoro));
}

bool StoricoLavori::altroTentativo(const core::Lavoro& lavoro) {
    if (!lavoro.daRiprovare) return false;
    const auto newest = std::find_if(voci_.begin(), voci_.end(), [&](const VoceStorico& v) {
        return v.lavoro.dispositivo == lavoro.dispositivo;
    });
    if (newest == voci_.end()) return false;
    const core::Lavoro& before = newest->lavoro;
    if (!before.daRiprovare || before.file != lavoro.file || before.risultato != lavoro.risultato ||
        before.dettaglio != lavoro.dettaglio)
        return false;
    VoceStorico again = *newest;
    ++again.tentativi;
    again.quando = ctx_.services.clock.localTime();
    voci_.erase(newest);
    voci_.push_front(std::move(again));
    ++versione_;
    return true;
}

void StoricoLavori::aggiungi(const platform::Clock::LocalTime& quando, const core::Lavoro& lavoro) {
    if (lavoro.risultato == Risultato::Rimandato) segnaRimandato(lavoro);
    voci_.push_front({++ultimoNumero_, quando, lavoro});
    if (voci_.size() > kVociStorico) voci_.pop_back();
    ++versione_;
}

// The set-aside entry a resend came from knows it, so it is never offered again.
void StoricoLavori::segnaRimandato(const core::Lavoro& lavoro) {
    const std::string from = "da ";
    if (!startsWith(lavoro.dettaglio, from)) return;
    const std::string path = lavoro.dettaglio.substr(from.size());
    for (VoceStorico& v : voci_) {
        if (v.rimandato || v.lavoro.dispositivo != lavoro.dispositivo) continue;
        if (percorsoAccantonato(v) == path) v.rimandato = true;
    }
}

// The entries come from the last job lines; the set-aside jobs still in `Accantonati\` are
// known by their device also when their line is older than those, so the log is read further
// back, a block at a time, for as long as one of them is still unnamed.
void StoricoLavori::rileggiDalLog() {
    std::set<std::string> senzaNome = accantonatiPresenti();
    std::vector<RigaLog> lines;  // newest first
    std::map<std::string, const core::DescrizioneDispositivo*> piuVecchi;
    log_.rileggiAllIndietro([&](RigaLog&& line) {
        const auto lavoro = lavoroDaRiga(line.testo);
        if (!lavoro) return true;
        const auto path = percorsoAccantonato(*lavoro);
        if (path && senzaNome.erase(*path) > 0 && lines.size() >= kVociStorico) piuVecchi.emplace(*path, lavoro->dispositivo);
        if (lines.size() < kVociStorico) lines.push_back(std::move(line));
        return lines.size() < kVociStorico || !senzaNome.empty();
    });
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (const auto lavoro = lavoroDaRiga(line->testo)) {
            ricordaAccantonato(*lavoro);
            aggiungi(line->quando, *lavoro);
        }
    }
    accantonati_.merge(piuVecchi);
}

// The jobs set aside while a run ran, each a file of its own in `Accantonati\`, as the log's
// lines name their place.
std::set<std::string> StoricoLavori::accantonatiPresenti() const {
    std::set<std::string> presenti;
    const std::string cartella = std::string(core::kCartellaAccantonati).substr(1) + "\\";
    for (const std::string& name : ctx_.services.files.listFiles(ctx_.paths.programFolder + core::kCartellaAccantonati))
        presenti.insert(cartella + name);
    return presenti;
}

// A newer job set aside under the same name (the earlier one sent again or taken away) is the
// one there now.
void StoricoLavori::ricordaAccantonato(const core::Lavoro& lavoro) {
    if (auto path = percorsoAccantonato(lavoro)) accantonati_.insert_or_assign(std::move(*path), lavoro.dispositivo);
}

const core::DescrizioneDispositivo* StoricoLavori::dispositivoAccantonato(const std::string& percorso) const {
    const auto found = accantonati_.find(percorso);
    return found == accantonati_.end() ? nullptr : found->second;
}

const VoceStorico* StoricoLavori::voce(std::uint64_t numero) const {
    for (const VoceStorico& v : voci_)
        if (v.numero == numero) return &v;
    return nullptr;
}

std::string StoricoLavori::testo() const {
    std::string text;
    for (const VoceStorico& v : voci_) {
        text += testoOra(v.quando) + "\t" + nomeDispositivo(v.lavoro.dispositivo) + "\t" + v.lavoro.file + "\t" +
                testoEsito(v) + "\r\n";
    }
    return text;
}

}  // namespace pontix::program

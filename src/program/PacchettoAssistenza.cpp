/*
 * Gathers logs, settings, reports and ready-made texts into a list of named files in memory, blots
 * known secrets out of them, and has the list packed and written. filePacchetto drives it: each
 * item goes through a Raccolta, which notes in the index what was added and what could not be
 * read. Secrets are handled in two passes: iniSenzaSegreti hides values by their place in the
 * settings, then finisci searches the bytes of each gathered file for the clear texts that
 * segretiInChiaro drew from the same settings and from Gestaro's file.
 */
#include "program/PacchettoAssistenza.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

#include "core/ChiaviIni.h"
#include "core/IniDocument.h"
#include "core/ProfileStore.h"
#include "core/Valore.h"
#include "core/Version.h"
#include "fiscal/CorsiaMisuratore.h"
#include "platform/AsciiCase.h"
#include "platform/Reports.h"
#include "program/Dispositivi.h"
#include "program/LogProgramma.h"
#include "program/Sessione.h"
#include "program/StoricoLavori.h"
#include "receipt/ReceiptSettings.h"

namespace pontix::program {

namespace {

// Below this many hex digits a value is no protected form: the platform's protection gives far
// longer ones.
constexpr std::size_t kCifreProtette = 32;

// Takes off one pair of quotes at most. The size check keeps a lone quote as it is: there the
// first and the last character are the same one.
std::string senzaVirgolette(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// One "key=value" line of an INI file (its line end apart), also one made a comment, which
// still holds what it held; nothing for a section or another line.
struct Voce {
    std::string chiave;
    std::string valore;
    // An index into the line as it was given, before any trimming, so iniSenzaSegreti can cut the
    // original there.
    std::size_t uguale;  // where the "=" stands
};

// Skips leading blanks and semicolons, so `;Chiave = "abc"` gives the key Chiave, the value abc
// and uguale 8. A line with no "=", or with nothing before it, gives no entry.
std::optional<Voce> voceDi(std::string_view riga) {
    const std::size_t uguale = riga.find('=');
    const std::size_t inizio = riga.find_first_not_of(" \t;");
    if (uguale == std::string_view::npos || inizio >= uguale) return std::nullopt;
    std::string chiave = core::trimBlanks(std::string(riga.substr(inizio, uguale - inizio)));
    // A section such as "[a=b]" holds an "=" too and would otherwise pass for a key.
    if (chiave.empty() || chiave.front() == '[') return std::nullopt;
    return Voce{std::move(chiave), senzaVirgolette(core::trimBlanks(std::string(riga.substr(uguale + 1)))), uguale};
}

// Each line of `text` without its line end, and that line end.
void perOgniRiga(std::string_view text, const std::function<void(std::string_view, std::string_view)>& riga) {
    // The two pieces handed over always add up to the whole line, so a caller that appends both
    // rebuilds the text byte for byte. "a=1\r\nb" gives "a=1" with "\r\n", then "b" with an empty
    // line end.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        std::size_t body = end;
        while (body > at && (text[body - 1] == '\n' || text[body - 1] == '\r')) --body;
        riga(text.substr(at, body - at), text.substr(body, end - body));
        at = end;
    }
}

bool segreta(std::string_view chiave) {
    for (const core::ChiaveIni& c : chiaviIni())
        if (c.segreta && platform::equalsIgnoringCase(c.nome, chiave)) return true;
    return false;
}

bool formaProtetta(std::string_view valore) {
    return valore.size() >= kCifreProtette && valore.size() % 2 == 0 &&
           std::all_of(valore.begin(), valore.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// Protected for this user (it turns back into its secret), or for another one (by its form alone).
bool protetto(const std::string& valore, platform::DataProtection& protection) {
    // The form is tested first, so a value that already looks protected is not turned back at all.
    return formaProtetta(valore) || protection.unprotect(valore).has_value();
}

// Every password the package could hold in clear: the secret keys' values, turned back where
// they are protected, every other protected value turned back, and the passwords of Gestaro's
// file that the secret keys are taken from.
std::vector<std::string> segretiInChiaro(core::Context& ctx, const std::string& ini) {
    std::vector<std::string> segreti;
    const auto aggiungi = [&](const std::string& segreto) {
        // The minimum length also keeps empty secrets out, which cancellaSegreti relies on; a
        // secret found under several keys is kept once.
        if (segreto.size() >= kSegretoMinimo && std::find(segreti.begin(), segreti.end(), segreto) == segreti.end())
            segreti.push_back(segreto);
    };
    perOgniRiga(ini, [&](std::string_view riga, std::string_view) {
        const auto voce = voceDi(riga);
        if (!voce || voce->valore.empty()) return;
        // Tried under every key, not just the secret ones. A value that does not turn back is
        // taken as it is written, and only when its key is secret.
        if (auto chiaro = ctx.services.protection.unprotect(voce->valore)) {
            aggiungi(*chiaro);
        } else if (segreta(voce->chiave)) {
            aggiungi(voce->valore);
        }
    });
    for (const core::ChiaveIni& c : chiaviIni()) {
        // A secret key with an empty chiaveGestaro has no counterpart in Gestaro's file to read.
        if (c.segreta && *c.chiaveGestaro != '\0')
            aggiungi(ctx.ini.LeggiIni(core::kVarie, c.chiaveGestaro, "", ctx.cfg.GestaroIni));
    }
    return segreti;
}

// Puts as many asterisks as the secret has characters, so the file keeps its length and the search
// can go on just past them: "casa1" becomes "*****". No secret may be empty: the search would then
// find it at the same place for ever.
void cancellaSegreti(std::string& bytes, const std::vector<std::string>& segreti) {
    for (const std::string& segreto : segreti) {
        for (std::size_t at = bytes.find(segreto); at != std::string::npos; at = bytes.find(segreto, at + segreto.size()))
            bytes.replace(at, segreto.size(), std::string(segreto.size(), '*'));
    }
}

// The package's files as they are gathered, and its index.
class Raccolta {
public:
    // The time is taken once here, so the files and the "Creato il" line of the index all bear the
    // same one.
    explicit Raccolta(core::Context& ctx) : ctx_(ctx), quando_(ctx.services.clock.localTime()) {}

    void testo(const std::string& nome, std::string bytes, const std::string& cosa) {
        file_.push_back({nome, std::move(bytes), quando_});
        contenuto_ += "  " + nome + "  -  " + cosa + "\r\n";
    }
    // Read as it is now, shared with a writer that may be appending to it.
    void daFile(const std::string& nome, const std::string& percorso, const std::string& cosa,
                const std::function<std::string(std::string)>& come = nullptr) {
        // A file that cannot be read does not stop the package: it goes to the index's list of
        // absent ones with its full path, where support can see what was looked for.
        auto bytes = ctx_.services.files.readAll(percorso);
        if (!bytes) {
            mancante(nome, cosa + " (" + percorso + ")");
            return;
        }
        testo(nome, come ? come(std::move(*bytes)) : std::move(*bytes), cosa);
    }
    void mancante(const std::string& nome, const std::string& cosa) {
        mancanti_ += "  " + nome + "  -  " + cosa + "\r\n";
    }

    // To be called once, last: it moves the gathered files out. The index is added before the
    // blotting loop so that it goes through it like the others, since its description and paths
    // could hold a secret too.
    std::vector<platform::CabinetFile> finisci(const std::string& descrizione, const std::vector<std::string>& segreti) {
        std::string indice = std::string(kTitoloPacchetto) + "\r\n" + descrizione + "\r\nCreato il " + testoOra(quando_) +
                             "\r\n\r\nNel pacchetto:\r\n" + contenuto_;
        if (!mancanti_.empty()) indice += "\r\nNon presenti:\r\n" + mancanti_;
        indice += std::string("\r\nLe password e i valori protetti di _Pontix.ini sono sostituiti da \"") +
                  kValoreNascosto + "\".\r\n";
        file_.push_back({kIndicePacchetto, std::move(indice), quando_});
        for (platform::CabinetFile& f : file_) cancellaSegreti(f.bytes, segreti);
        return std::move(file_);
    }

private:
    core::Context& ctx_;
    platform::Clock::LocalTime quando_;
    std::vector<platform::CabinetFile> file_;
    std::string contenuto_;
    std::string mancanti_;
};

// The newest reports first: their names begin with the time they were written.
void raccogliRapporti(Raccolta& raccolta, core::Context& ctx) {
    const std::string rapporti = platform::kReportsFolderName;
    const std::string cartella = ctx.paths.programFolder + "\\" + rapporti;
    std::vector<std::string> nomi = ctx.services.files.listFiles(cartella);
    if (nomi.empty()) {
        raccolta.mancante(rapporti + "\\", "nessun rapporto di arresto anomalo");
        return;
    }
    // The descending sort must come before the cut by position. With 23 reports, positions 0 to 19
    // are packed and 20 to 22 are only named in the index.
    std::sort(nomi.begin(), nomi.end(), std::greater<>());
    for (std::size_t i = 0; i < nomi.size(); ++i) {
        const std::string nome = rapporti + "\\" + nomi[i];
        if (i < kRapportiNelPacchetto) {
            raccolta.daFile(nome, cartella + "\\" + nomi[i], "rapporto di un arresto anomalo");
        } else {
            raccolta.mancante(nome, "rapporto pi\xF9 vecchio, lasciato fuori");
        }
    }
}

}  // namespace

std::string iniSenzaSegreti(const std::string& ini, platform::DataProtection& protection) {
    std::string senza;
    senza.reserve(ini.size());
    perOgniRiga(ini, [&](std::string_view riga, std::string_view fine) {
        const auto voce = voceDi(riga);
        // Everything after the "=" goes, blanks and quotes included: for a secret key, `Chiave =
        // "abc"` becomes `Chiave =(nascosto)`. A line made a comment keeps its semicolon, which
        // stands before the cut.
        if (voce && !voce->valore.empty() && (segreta(voce->chiave) || protetto(voce->valore, protection))) {
            senza.append(riga.substr(0, voce->uguale + 1)).append(kValoreNascosto);
        } else {
            senza.append(riga);
        }
        senza.append(fine);
    });
    return senza;
}

std::vector<platform::CabinetFile> filePacchetto(core::Context& ctx, const MaterialePacchetto& materiale) {
    const std::string& cartella = ctx.paths.programFolder;
    const std::string log = cartella + kFileLogProgramma;
    Raccolta raccolta(ctx);
    raccolta.daFile(core::nomeFile(log), log, "il registro di Pontix");
    raccolta.daFile(core::nomeFile(log) + kSuffissoLogPrecedente, log + kSuffissoLogPrecedente, "il registro precedente di Pontix");
    raccolta.daFile(core::nomeFile(fiscal::logMisuratore(ctx.paths)), fiscal::logMisuratore(ctx.paths),
                    "il registro del misuratore fiscale (\"Attiva Log\")");
    // Read once and kept as it was: the package gets the copy with its values hidden, while
    // segretiInChiaro below needs the original, where the values still stand.
    const auto ini = ctx.services.files.readAll(ctx.cfg.IniPath);
    if (ini) {
        raccolta.testo(core::nomeFile(ctx.cfg.IniPath), iniSenzaSegreti(*ini, ctx.services.protection),
                       "le impostazioni, con le password e i valori protetti nascosti");
    } else {
        raccolta.mancante(core::nomeFile(ctx.cfg.IniPath), "le impostazioni (" + ctx.cfg.IniPath + ")");
    }
    raccolta.testo("Ultimi lavori.txt", materiale.storico.empty() ? "(nessun lavoro)\r\n" : materiale.storico,
                   "gli ultimi lavori, come li mostra \"Ultimi lavori\"");
    raccolta.testo("Verifica dispositivi.txt", materiale.verifica, "il rapporto di \"Verifica dispositivi\"");
    raccolta.testo("Versione.txt",
                   std::string(kNomeProgramma) + " versione " + kVersione + " del " + kDataRilascio + "\r\n" +
                       materiale.descrizione + "\r\n",
                   "la versione di Pontix, la sua cartella e i dispositivi attivi");
    const std::string stampanti = receipt::elencoPorteStampanti(ctx);
    raccolta.testo("Stampanti e porte.txt", stampanti.empty() ? "(nessuna stampante installata)\r\n" : stampanti,
                   "le stampanti installate e le loro porte");
    raccolta.daFile(core::nomeFile(cartella + kFileSessione), cartella + kFileSessione,
                    "come si \xE8 chiusa l'ultima sessione di Pontix");
    raccogliRapporti(raccolta, ctx);
    // When the settings could not be read, an empty text stands in for them, and the secrets
    // looked for are those of Gestaro's file alone.
    return raccolta.finisci(materiale.descrizione, segretiInChiaro(ctx, ini.value_or(std::string())));
}

bool scriviPacchetto(core::Context& ctx, platform::Cabinet& cabinet, const std::string& file,
                     const MaterialePacchetto& materiale) {
    // When packing fails, replaceContents is not called, so the target file is not touched.
    const auto bytes = cabinet.pack(filePacchetto(ctx, materiale));
    return bytes && ctx.services.files.replaceContents(file, *bytes);
}

}  // namespace pontix::program

/*
 * Clears the work folders of the devices at start-up by moving leftover files into a folder named
 * after the moment of the start, and deletes such folders once they are too old.
 * accantonaLavoriRimasti passes one CartellaAvvio through all the work folders, so everything set
 * aside in a start lands below the same dated folder. Each work folder and each file is its own
 * absorb step. rimuoviAccantonatiScaduti takes the age from the folder's name, not from the file
 * system, so nomeCartellaAvvio and dateOfFolder must keep to the same format.
 */
#include "program/AccantonaAvvio.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "core/Absorb.h"
#include "core/Percorsi.h"
#include "core/Trasferimento.h"
#include "program/Dispositivi.h"

namespace pontix::program {

namespace {

using Days = std::chrono::sys_days;

// Nothing for a day the calendar does not have, such as 2026-02-30.
std::optional<Days> dateOf(int year, int month, int day) {
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) return std::nullopt;
    return Days{date};
}

// The date a start folder's name begins with; nothing for a name of another kind.
std::optional<Days> dateOfFolder(const std::string& name) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    const int read = std::sscanf(name.c_str(), "%4d-%2d-%2d %2d.%2d.%2d%c", &year, &month, &day, &hour, &minute,
                                 &second, &tail);
    // Six fields mean the name ends after the seconds; a seventh is the character that follows.
    // "2026-12-18 09.05.07 (2)" gives 7 with a blank and is accepted, "2026-12-18 09.05.07x" is
    // not.
    if (read != 6 && !(read == 7 && tail == ' ')) return std::nullopt;
    return dateOf(year, month, day);
}

// Two starts in the same second each get a folder of their own.
std::string freeFolderName(platform::Files& files, const std::string& base) {
    // The first start keeps the plain name and the next gets " (2)". A file of that name counts as
    // taken too.
    std::string candidate = base;
    for (int n = 2; files.entryExists(candidate); ++n) candidate = base + " (" + std::to_string(n) + ")";
    return candidate;
}

// Contents go before the folder that holds them. A subfolder that cannot be removed throws through
// every level above, so its parents stay as well.
void removeTree(platform::Files& files, const std::string& folder) {
    for (const std::string& name : files.listFiles(folder)) files.remove(folder + "\\" + name);
    for (const std::string& name : files.listFolders(folder)) removeTree(files, folder + "\\" + name);
    if (!files.removeFolder(folder)) throw std::runtime_error("cannot remove " + folder);
}

// The start's folder, created with the first job that needs it.
class CartellaAvvio {
public:
    explicit CartellaAvvio(core::Context& context) : ctx_(context) {}

    // The path is chosen at the first call and kept for the later ones. nome is appended as it
    // stands, so it must bring its own leading backslash.
    std::string sottocartella(const std::string& nome) {
        platform::Files& files = ctx_.services.files;
        if (path_.empty()) {
            const std::string root = ctx_.paths.programFolder + core::kCartellaAccantonati;
            if (!files.folderExists(root)) files.createFolder(root);
            path_ = freeFolderName(files, root + "\\" + nomeCartellaAvvio(ctx_.services.clock.localTime()));
            if (!files.createFolder(path_)) throw std::runtime_error("cannot create " + path_);
        }
        const std::string sub = path_ + nome;
        if (!files.folderExists(sub) && !files.createFolder(sub)) throw std::runtime_error("cannot create " + sub);
        return sub;
    }
    // Where, below the program folder: "Accantonati\2026-12-18 09.05.07\IN".
    std::string doveSotto(const std::string& sub) const {
        return core::sottoCartella(ctx_.paths.programFolder, sub);
    }

private:
    core::Context& ctx_;
    std::string path_;
};

// Moved with its bytes; a file that cannot be moved is copied and then removed, and one that
// stays where it is fails this step with its name.
void sposta(platform::Files& files, const std::string& from, const std::string& to) {
    if (files.rename(from, to)) return;
    if (files.copy(from, to) && files.remove(from)) return;
    throw std::runtime_error("cannot set aside " + from);
}

void accantonaCartella(core::Context& ctx, CartellaAvvio& avvio, const CartellaDiLavoro& lavoro,
                       const DaLasciare& lascia, LavoriRimasti& rimasti) {
    const std::string cartella = lavoro.cartella;
    platform::Files& files = ctx.services.files;
    const std::string folder = ctx.paths.programFolder + cartella;
    // A missing work folder is created here and has nothing to set aside.
    if (!files.entryExists(folder)) {
        files.createFolder(folder);
        return;
    }
    if (!files.folderExists(folder)) return;
    // An inbox holds what the program took: it may have reached its device already.
    const bool uscita = lavoro.ruolo == core::RuoloCartella::Uscita && lascia;
    for (const std::string& name : core::inOrdineDiNome(files.listFiles(folder))) {
        core::absorb("Form_Load: accantona", [&] {
            // Without a lascia callback, or in a folder that is not an outgoing one, nothing is
            // left in place.
            if (uscita && lascia(lavoro, name)) {
                ++rimasti.lasciati;
                return;
            }
            // Asked for only when a file is really to be moved, so a start with nothing to set
            // aside leaves no empty dated folder.
            const std::string sub = avvio.sottocartella(cartella);
            sposta(files, folder + "\\" + name, sub + "\\" + name);
            // Counted and logged after the move: when sposta throws, the file appears in neither
            // the count nor the log.
            ++rimasti.accantonati;
            ctx.diario.registra(*lavoro.dispositivo, name, core::Risultato::AccantonatoAllAvvio,
                                "in " + avvio.doveSotto(sub));
        });
    }
}

}  // namespace

// Dots stand between the time fields because Windows allows no colon in a file name. The zero
// padding makes the names sort by time; with a four-digit year they take 19 characters.
std::string nomeCartellaAvvio(const platform::Clock::LocalTime& t) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d %02d.%02d.%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return name;
}

LavoriRimasti accantonaLavoriRimasti(core::Context& context, const DaLasciare& lascia) {
    CartellaAvvio avvio(context);
    LavoriRimasti rimasti;
    for (const CartellaDiLavoro& cartella : cartelleDiLavoro()) {
        core::absorb("Form_Load: preparaCartella", [&] { accantonaCartella(context, avvio, cartella, lascia, rimasti); });
    }
    return rimasti;
}

void rimuoviAccantonatiScaduti(core::Context& context) {
    platform::Files& files = context.services.files;
    const std::string root = context.paths.programFolder + core::kCartellaAccantonati;
    const platform::Clock::LocalTime now = context.services.clock.localTime();
    const std::optional<Days> today = dateOf(now.year, now.month, now.day);
    // Without a valid date for today no age can be worked out, so nothing is removed.
    if (!today) return;
    for (const std::string& name : files.listFolders(root)) {
        const std::optional<Days> date = dateOfFolder(name);
        // Whole calendar days count, not hours. A folder exactly kGiorniAccantonatiAvvio days old
        // stays until the next day; one dated in the future gives a negative age and stays too, as
        // does a name without a date.
        if (!date || *today - *date <= std::chrono::days{kGiorniAccantonatiAvvio}) continue;
        core::absorb("Form_Load: rimuoviAccantonatiScaduti", [&] { removeTree(files, root + "\\" + name); });
    }
}

}  // namespace pontix::program

#include "core/Trasferimento.h"

#include <algorithm>
#include <stdexcept>

#include "core/Absorb.h"
#include "core/Percorsi.h"
#include "core/ScriviLog.h"
#include "platform/AsciiCase.h"

namespace pontix::core {

namespace {

void creaSeManca(platform::Files& files, const std::string& folder) {
    absorb("TrasferisciFile: create folder", [&] {
        if (!files.folderExists(folder)) files.createFolder(folder);
    });
}

std::string withBackslash(std::string folder) {
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

}  // namespace

// "name.txt", then "name (2).txt", "name (3).txt" ...: a set-aside job never replaces another.
std::string nomeLiberoIn(platform::Files& files, const std::string& folder, const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = stem.size() == name.size() ? "" : name.substr(dot);
    std::string candidate = folder + "\\" + name;
    for (int n = 2; files.entryExists(candidate); ++n)
        candidate = folder + "\\" + stem + " (" + std::to_string(n) + ")" + extension;
    return candidate;
}

std::vector<std::string> inOrdineDiNome(std::vector<std::string> names) {
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return platform::lessIgnoringCase(a, b); });
    return names;
}

Task<> Trasferimento::TrasferisciFile(std::string outbox, std::string iniFile, std::string inbox) {
    creaSeManca(ctx_.services.files, outbox);
    creaSeManca(ctx_.services.files, inbox);
    Coda& coda = coda_;
    const std::string from = withBackslash(outbox);
    const std::string to = withBackslash(inbox);
    // One listing a call, so what arrives meanwhile waits for the next tick; its jobs go in groups
    // of as many as the inbox holds, the next group once the last one is all delivered, unless
    // Gestaro has meanwhile held the device back: a group can take many seconds.
    std::vector<std::string> names;
    if (coda.lavori.size() < kPostiLista) {
        coda.nonElencata =
            !absorb("TrasferisciFile: list", [&] { names = inOrdineDiNome(ctx_.services.files.listFiles(from)); });
        if (!coda.nonElencata) dimenticaFermi(coda, names);
    }
    cancellaRimasti(coda);
    std::size_t carried = coda.lavori.size();  // jobs still waiting from an earlier tick
    // A pass that finds nothing ends a moment after its caller read the flag: only one that
    // moved or delivered jobs can have outlasted a hold Gestaro wrote meanwhile.
    const bool lavoro = carried > 0 || !names.empty();
    // After the first group the queue starts empty, so every round moves at least one job.
    for (std::size_t next = 0;;) {
        spostaNellInbox(from, to, names, next, carried);
        carried = 0;
        if (!co_await consegnaInOrdine(from) || next == names.size() || !ancoraLibero(iniFile)) break;
    }
    absorb("TrasferisciFile: ScriviValore", [&] {
        if (lavoro && !ctx_.ini.LeggiFlag(canale_.flag, iniFile)) coda.flagRimesso = ctx_.services.clock.nowHundredths();
        ctx_.ini.ScriviValore(canale_.flag, Valore::intero(true), iniFile);
    });
}

bool Trasferimento::lasciato() const {
    const Coda& coda = coda_;
    const bool rimesso =
        coda.flagRimesso && ctx_.services.clock.nowHundredths() - *coda.flagRimesso < kRiprendeFlagCentesimi;
    return !coda.lavori.empty() || !coda.fermi.empty() || !coda.daCancellare.empty() || coda.nonElencata || rimesso;
}

// From names[next] on, until the inbox holds as many jobs as it may. Only files that really
// reached the inbox join the queue: a file Gestaro still holds open stays in the outbox for a
// later tick, and no older inbox file of its name is ever delivered again. So a job held by its
// writer does not hold back the ones listed after it: it follows when it is free.
void Trasferimento::spostaNellInbox(const std::string& outbox, const std::string& inbox,
                                    const std::vector<std::string>& names, std::size_t& next,
                                    std::size_t carried) {
    Coda& coda = coda_;
    while (next < names.size() && coda.lavori.size() < kPostiLista) {
        const std::string& name = names[next++];
        const std::string job = inbox + name;
        // A job of that name still waiting for its hand-over from an earlier tick (the first ones
        // of the queue) is not replaced: the newer one follows it on a later tick.
        const auto waiting = coda.lavori.begin() + static_cast<std::ptrdiff_t>(carried);
        if (std::any_of(coda.lavori.begin(), waiting, [&](const InAttesa& j) { return platform::equalsIgnoringCase(j.percorso, job); })) continue;
        std::optional<NelIngresso> moved;
        absorb("spostaNellInbox: rename", [&] { moved = sposta(outbox + name, job); });
        if (moved) {
            coda.lavori.push_back({std::move(*moved)});
            coda.fermi.erase(name);
        } else {
            nonSpostato(outbox, name);
        }
    }
}

// Taken only once its writer has closed it, so a job is never moved while it is being written.
// The move never replaces. Only when it is refused is the inbox looked at, which spares a test
// per file in the usual case: an outbox file gone meanwhile was taken by another copy of the
// program on the same folders, and what lies in the inbox under its name is that copy's job;
// otherwise a file of that name in the inbox is in the job's way (see `liberaIlNome`).
std::optional<Trasferimento::NelIngresso> Trasferimento::sposta(const std::string& from,
                                                                const std::string& to) {
    platform::Files& files = ctx_.services.files;
    if (!files.takeClosed(from, to) &&
        (!files.entryExists(to) || !files.entryExists(from) || !liberaIlNome(to) || !files.takeClosed(from, to)))
        return std::nullopt;
    return NelIngresso{to, files.identityOf(to)};
}

// A job this device handed over and could not delete goes now. Any other file under the name is
// a job nobody here handed over (another copy's, one put there by hand): it is set aside with its
// trace, never deleted, and the new job takes its place.
bool Trasferimento::liberaIlNome(const std::string& to) {
    std::vector<NelIngresso>& handed = coda_.daCancellare;
    const auto done = std::find_if(handed.begin(), handed.end(), [&](const NelIngresso& j) { return platform::equalsIgnoringCase(j.percorso, to); });
    if (done == handed.end()) {
        accantonaDallIngresso(to);
        return true;
    }
    if (!rimosso(*done)) return false;
    handed.erase(done);
    return true;
}

// A writer that holds its file for a moment is usual; one that never lets go, or a file that
// cannot be moved for another cause, is told once (log, history, tray) and still tried.
void Trasferimento::nonSpostato(const std::string& outbox, const std::string& name) {
    Coda& coda = coda_;
    const std::int64_t now = ctx_.services.clock.nowHundredths();
    Fermo& fermo = coda.fermi.try_emplace(name, Fermo{now}).first->second;
    if (fermo.detto || now - fermo.dal < kFermoCentesimi) return;
    fermo.detto = true;
    ctx_.diario.registra(*canale_.dispositivo, outbox + name, Risultato::NonSpostato,
                         "in " + nomeFile(cartellaDi(outbox)) + " da " + std::to_string((now - fermo.dal) / 100) +
                             " s, riprovato");
}

// A name no longer listed has gone (taken away by hand): it is forgotten.
void Trasferimento::dimenticaFermi(Coda& coda, const std::vector<std::string>& listed) {
    std::erase_if(coda.fermi, [&](const auto& fermo) {
        return std::find(listed.begin(), listed.end(), fermo.first) == listed.end();
    });
}

// Once handed over, a job goes; one whose file will not go is told once and deleted at a later
// pass, and is never handed over again.
void Trasferimento::cancella(const NelIngresso& job) {
    if (rimosso(job)) return;
    coda_.daCancellare.push_back(job);
    const std::string& path = job.percorso;
    ctx_.diario.registra(*canale_.dispositivo, path, Risultato::NonCancellato,
                         "resta in " + nomeFile(cartellaDi(path)) + ", riprovato");
}

// The file this device moved in, and no other: a file another copy of the program has put
// under its name since is that copy's job, not yet handed over.
bool Trasferimento::rimosso(const NelIngresso& job) {
    platform::Files& files = ctx_.services.files;
    if (job.file) return files.removeIfSame(job.percorso, *job.file);
    return files.remove(job.percorso) || !files.entryExists(job.percorso);
}

void Trasferimento::cancellaRimasti(Coda& coda) {
    std::erase_if(coda.daCancellare, [&](const NelIngresso& job) { return rimosso(job); });
}

// In order: a job that cannot be handed over yet holds back the ones behind it, so jobs never
// reach their device out of their order. True once every queued job is done with.
Task<bool> Trasferimento::consegnaInOrdine(std::string outbox) {
    platform::Files& files = ctx_.services.files;
    Coda& coda = coda_;
    const Consegna& consegna = canale_.consegna;
    while (!coda.lavori.empty()) {
        InAttesa& next = coda.lavori.front();
        if (next.provato && !files.fileExists(next.percorso)) {  // taken away by hand while it waited
            coda.lavori.pop_front();
            continue;
        }
        next.provato = true;
        const NelIngresso moved = next;
        const std::string& job = moved.percorso;
        Esito esito = Esito::DaRiprovare;
        if (consegna) esito = co_await absorbTask("TrasferisciFile: consegna", consegna(job), Esito::DaRiprovare);
        if (esito == Esito::Consegnato) {
            coda.fallisceDal.reset();
            absorb("TrasferisciFile: cancella", [&] { cancella(moved); });
        } else {
            if (!daAccantonare(coda)) co_return false;
            if (!absorb("TrasferisciFile: accantona", [&] { accantona(job); })) co_return false;
        }
        coda.lavori.pop_front();
        if (!co_await Cedi(ctx_.services.clock)) {
            rimettiInUscita(outbox);
            co_return false;
        }
    }
    co_return true;
}

// The program is closing with jobs of the group still in the inbox, none of them handed over:
// each goes back where Gestaro put it, an outbox, where nothing handed over ever is. What a
// clean end leaves in an outbox the next start delivers in its order; what an inbox holds, it
// sets aside, as the leftover of a run that may have stopped mid-delivery. So one whose name
// Gestaro has used again meanwhile stays in the inbox and is set aside, and a close cut short
// in the middle of this leaves nothing the next start delivers twice.
void Trasferimento::rimettiInUscita(const std::string& outbox) {
    platform::Files& files = ctx_.services.files;
    for (const InAttesa& j : coda_.lavori) {
        const std::string back = outbox + nomeFile(j.percorso);
        absorb("TrasferisciFile: rimetti", [&] {
            if (!files.entryExists(back)) files.rename(j.percorso, back);
        });
    }
    coda_.lavori.clear();
}

// A flag that cannot be read holds the rest back too: it waits for the next tick, which reads
// the flag again before it moves anything.
bool Trasferimento::ancoraLibero(const std::string& iniFile) {
    bool libero = false;
    absorb("TrasferisciFile: LeggiFlag", [&] { libero = ctx_.ini.LeggiFlag(canale_.flag, iniFile); });
    return libero;
}

bool Trasferimento::daAccantonare(Coda& coda) {
    const std::int64_t now = ctx_.services.clock.nowHundredths();
    if (!coda.fallisceDal) coda.fallisceDal = now;
    return now - *coda.fallisceDal >= kRiprovaCentesimi;
}

// Moved once, with its bytes; while even that fails the job stays in the inbox and is tried
// again on the next pass, so it is never deleted unseen.
void Trasferimento::accantona(const std::string& job) {
    const std::string target = mettiDaParte(job);
    ctx_.diario.registra(*canale_.dispositivo, job, Risultato::Accantonato,
                         "in " + sottoCartella(ctx_.paths.programFolder, target));
    if (canale_.accantonato) canale_.accantonato(job, target);
}

// Not this device's to hand over: it did not move it in. Its own outcome says why it went.
void Trasferimento::accantonaDallIngresso(const std::string& job) {
    const std::string target = mettiDaParte(job);
    ctx_.diario.registra(*canale_.dispositivo, job, Risultato::AccantonatoDallIngresso,
                         "in " + sottoCartella(ctx_.paths.programFolder, target));
}

// Into the set-aside jobs, under a name that replaces none; the job's new path. While it cannot
// be moved it stays where it is, and this fails.
std::string Trasferimento::mettiDaParte(const std::string& job) {
    platform::Files& files = ctx_.services.files;
    const std::string folder = ctx_.paths.programFolder + kCartellaAccantonati;
    if (!files.folderExists(folder)) files.createFolder(folder);
    const std::string target = nomeLiberoIn(files, folder, nomeFile(job));
    if (!files.rename(job, target)) throw std::runtime_error("cannot set aside " + job);
    return target;
}

}  // namespace pontix::core

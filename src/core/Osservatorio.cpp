#include "core/Osservatorio.h"

#include <algorithm>

#include "platform/AsciiCase.h"

namespace pontix::core {

namespace {

}  // namespace

Osservata osservataDi(const std::string& percorso) {
    const std::size_t slash = percorso.find_last_of('\\');
    // For "C:\a\b.txt" the last backslash is at 4, giving characters 0 to 3 and those from 5 on.
    if (slash == std::string::npos || slash == 0 || slash + 1 == percorso.size()) return {};
    return {percorso.substr(0, slash), percorso.substr(slash + 1)};
}

void Osservatorio::osserva(const std::string& chi, std::vector<Osservata> dove) {
    std::vector<Posto> prima = std::move(perChi_[chi]);
    // The move left this list empty, so it is rebuilt from nothing.
    std::vector<Posto>& posti = perChi_[chi];
    // A place without a folder is kept, never watched: the lane still looks there.
    for (Osservata& o : dove) {
        // A place that stays keeps its marks, so its silence still counts from when its watch was
        // made.
        const auto kept = std::find_if(prima.begin(), prima.end(), [&](const Posto& p) { return p.dove == o; });
        posti.push_back(kept != prima.end() ? *kept : Posto{std::move(o)});
    }
    if (watch_ == nullptr) return;
    // Asked after the new list is in place, so a folder still used by any `chi` keeps its watch.
    for (const Posto& p : prima)
        if (!p.dove.cartella.empty() && !serve(p.dove.cartella)) watch_->unwatch(p.dove.cartella);
    for (Posto& p : posti)
        if (!p.osservato) prova(p);
}

void Osservatorio::rifai(const std::string& chi) {
    if (watch_ == nullptr) return;
    const auto found = perChi_.find(chi);
    if (found == perChi_.end()) return;
    for (Posto& p : found->second) prova(p);
}

void Osservatorio::raccogli() {
    if (watch_ == nullptr) return;
    for (const platform::FolderWatch::Change& change : watch_->changes()) {
        ++contatore_;
        for (auto& [chi, posti] : perChi_) {
            for (Posto& p : posti) {
                if (!platform::equalsIgnoringCase(p.dove.cartella, change.folder)) continue;
                if (change.ended) p.osservato = false;
                if (change.name.empty() || p.dove.nome.empty() || platform::equalsIgnoringCase(p.dove.nome, change.name))
                    p.cambiato = contatore_;
            }
        }
    }
}

bool Osservatorio::cambiato(const std::string& chi, std::uint64_t dopo) const {
    const auto found = perChi_.find(chi);
    return found != perChi_.end() &&
           std::any_of(found->second.begin(), found->second.end(), [&](const Posto& p) { return p.cambiato > dopo; });
}

bool Osservatorio::osservatoDa(const std::string& chi, std::uint64_t dopo) const {
    const auto found = perChi_.find(chi);
    if (found == perChi_.end()) return false;
    // Looking nowhere (its device off), nothing can change unseen: only new settings, which
    // give it its places anew, make something of its look.
    if (found->second.empty()) return watch_ != nullptr;
    return std::all_of(found->second.begin(), found->second.end(),
                       [&](const Posto& p) { return p.osservato && p.dal <= dopo; });
}

bool Osservatorio::serve(const std::string& cartella) const {
    for (const auto& [chi, posti] : perChi_)
        for (const Posto& p : posti)
            if (platform::equalsIgnoringCase(p.dove.cartella, cartella)) return true;
    return false;
}

// A folder another place already watches is watched already: the platform says so.
void Osservatorio::prova(Posto& posto) {
    const bool watched = !posto.dove.cartella.empty() && watch_->watch(posto.dove.cartella);
    // Only a new watch gets a new count; one made at 5 vouches for looks noted at 5 or later, not
    // at 4.
    if (watched && !posto.osservato) posto.dal = ++contatore_;
    posto.osservato = watched;
}

}  // namespace pontix::core

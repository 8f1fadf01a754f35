#include "program/RigheAllIndietro.h"

#include <algorithm>
#include <utility>

namespace pontix::program {

namespace {

std::string senzaCr(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

RigheAllIndietro::RigheAllIndietro(platform::Files& files, std::string path, std::size_t blocco, std::size_t rigaMassima)
    : files_(files), path_(std::move(path)), blocco_(std::max<std::size_t>(blocco, 1)), rigaMassima_(rigaMassima) {}

// The block before the one held. False at the start of the file; also when the file cannot be
// read, or was cut short meanwhile (the lines still to come are lost), which ends the reading.
bool RigheAllIndietro::leggiBlocco() {
    if (!inizio_) {
        std::string none;
        inizio_ = files_.readPart(path_, 0, 0, none);
        if (!inizio_) finita_ = true;
    }
    if (finita_ || *inizio_ == 0) return false;
    const std::uint64_t from = *inizio_ > blocco_ ? *inizio_ - blocco_ : 0;
    const auto wanted = static_cast<std::size_t>(*inizio_ - from);
    if (!files_.readPart(path_, from, wanted, letti_) || letti_.size() != wanted) {
        letti_.clear();
        finita_ = true;
        return false;
    }
    inizio_ = from;
    return true;
}

std::optional<std::string> RigheAllIndietro::precedente() {
    while (!finita_) {
        const std::size_t lf = letti_.rfind('\n');
        if (lf == std::string::npos) {
            // All that is held belongs to the line being put together.
            if (!troppoLunga_ && letti_.size() + resto_.size() > rigaMassima_) {
                troppoLunga_ = true;
                resto_.clear();
            }
            if (!troppoLunga_) resto_.insert(0, letti_);
            letti_.clear();
            if (leggiBlocco()) continue;
            if (finita_) return std::nullopt;
            // The start of the file: the line being put together is its first.
            finita_ = true;
            if (troppoLunga_ || (ultima_ && resto_.empty())) return std::nullopt;
            return senzaCr(std::move(resto_));
        }
        const bool passataOltre = troppoLunga_ || letti_.size() - lf - 1 + resto_.size() > rigaMassima_;
        std::string line = passataOltre ? std::string() : letti_.substr(lf + 1) + resto_;
        letti_.resize(lf);
        resto_.clear();
        troppoLunga_ = false;
        const bool ultima = std::exchange(ultima_, false);
        if (passataOltre || (ultima && line.empty())) continue;
        return senzaCr(std::move(line));
    }
    return std::nullopt;
}

}  // namespace pontix::program

#include "program/LogProgramma.h"

#include <algorithm>

#include "core/ScriviLog.h"

namespace pontix::program {

bool LogProgramma::scrivi(const std::string& text) {
    platform::Files& files = ctx_.services.files;
    std::string oneLine = text;
    std::replace_if(oneLine.begin(), oneLine.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    const std::string line = core::rigaDiLog(ctx_.services.clock.localTime(), oneLine);
    if (!size_) {
        const auto existing = files.readAll(file());
        size_ = existing ? existing->size() : 0;
    }
    if (*size_ > 0 && *size_ + line.size() > kLogMassimoByte) ruota();
    if (!files.append(file(), line)) return false;
    *size_ += line.size();
    return true;
}

// The older file makes room for the current one; while that cannot be done, the current one
// goes on growing rather than losing lines.
void LogProgramma::ruota() {
    platform::Files& files = ctx_.services.files;
    const std::string older = file() + kSuffissoLogPrecedente;
    if (files.entryExists(older)) files.remove(older);
    if (files.rename(file(), older)) size_ = 0;
}

}  // namespace pontix::program

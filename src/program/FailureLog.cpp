#include "program/FailureLog.h"

#include "core/ScriviLog.h"

namespace pontix::program {

void FailureLog::absorbed(std::string_view step, std::string_view what) noexcept {
    try {
        const std::int64_t now = ctx_.services.clock.nowHundredths();
        const auto last = lastWritten_.find(step);
        if (last != lastWritten_.end() && now - last->second < kLogStessoPassoCentesimi) return;
        lastWritten_[std::string(step)] = now;
        const std::string file = ctx_.paths.programFolder + kFileLogProgramma;
        const std::string text = "Errore in " + std::string(step) + ": " + std::string(what);
        if (written_ == 0) {
            const auto existing = ctx_.services.files.readAll(file);
            written_ = existing ? existing->size() : 0;
        }
        const std::size_t size = core::rigaDiLog(ctx_.services.clock.localTime(), text).size();
        if (written_ + size > kLogMassimoByte) return;
        if (core::ScriviLog(ctx_.services.files, ctx_.services.clock, file, text)) written_ += size;
    } catch (...) {
        // Nothing more can be done for a failure that cannot even be written down.
    }
}

}  // namespace pontix::program

#include "program/FailureLog.h"

namespace pontix::program {

void FailureLog::absorbed(std::string_view step, std::string_view what) noexcept {
    try {
        const std::int64_t now = ctx_.services.clock.nowHundredths();
        const auto last = lastWritten_.find(step);
        if (last != lastWritten_.end() && now - last->second < kSameStepLogHundredths) return;
        lastWritten_[std::string(step)] = now;
        log_.scrivi("Errore in " + std::string(step) + ": " + std::string(what));
    } catch (...) {  // NOLINT(bugprone-empty-catch): nothing is left to tell of a failure that cannot be written down
    }
}

}  // namespace pontix::program

#include "core/Absorb.h"

namespace pontix::core {

namespace {
// One thread runs the whole program, so one sink serves it.
FailureSink* installed = nullptr;
}  // namespace

FailureSink* failureSink() noexcept { return installed; }

ScopedFailureSink::ScopedFailureSink(FailureSink& sink) noexcept : previous_(installed) { installed = &sink; }

ScopedFailureSink::~ScopedFailureSink() { installed = previous_; }

void reportAbsorbed(std::string_view step, std::string_view what) noexcept {
    if (installed != nullptr) installed->absorbed(step, what);
}

}  // namespace pontix::core

#pragma once
// Failures are absorbed where they happen: a routine runs its steps through `absorb`, so one
// failing step is skipped and the next one runs, and nothing can end the program.
#include <exception>

namespace pontix::core {

template <typename Step>
bool absorb(Step&& step) noexcept {
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace pontix::core

#pragma once
// Failures are absorbed where they happen: a routine runs its steps through `absorb`, so one
// failing step is skipped and the next one runs, and nothing can end the program. What was
// absorbed is never lost: it goes to the failure sink installed for the program (the log in
// the field; in the tests, a hook that fails the test on anything it did not expect).
#include <exception>
#include <string_view>

namespace pontix::core {

class FailureSink {
public:
    virtual ~FailureSink() = default;
    // `step` names what failed; `what` is the failure's own description.
    virtual void absorbed(std::string_view step, std::string_view what) noexcept = 0;
};

// The sink in force; none until one is installed.
FailureSink* failureSink() noexcept;

// Installs a sink for its lifetime and puts the previous one back afterwards.
class ScopedFailureSink {
public:
    explicit ScopedFailureSink(FailureSink& sink) noexcept;
    ~ScopedFailureSink();
    ScopedFailureSink(const ScopedFailureSink&) = delete;
    ScopedFailureSink& operator=(const ScopedFailureSink&) = delete;

private:
    FailureSink* previous_;
};

void reportAbsorbed(std::string_view step, std::string_view what) noexcept;

template <typename Step>
bool absorb(std::string_view step, Step&& run) noexcept {
    try {
        run();
        return true;
    } catch (const std::exception& failure) {
        reportAbsorbed(step, failure.what());
    } catch (...) {
        reportAbsorbed(step, "unknown failure");
    }
    return false;
}

}  // namespace pontix::core

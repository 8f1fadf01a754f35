#pragma once
// Fails the running test on any failure a routine absorbed, unless the test said it expects
// some; then it keeps them for the test to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Absorb.h"

namespace pontix::testing {

class FailOnAbsorbed final : public core::FailureSink {
public:
    void absorbed(std::string_view step, std::string_view what) noexcept override {
        if (expected_) {
            steps.emplace_back(step);
            return;
        }
        ADD_FAILURE() << "a routine absorbed a failure in step \"" << step << "\": " << what;
    }
    // From now on absorbed failures are part of what the test checks.
    void expect() { expected_ = true; }

    std::vector<std::string> steps;

private:
    bool expected_ = false;
};

// Installed for the lifetime of a test fixture.
struct FailureHook {
    FailOnAbsorbed failures;
    core::ScopedFailureSink installed{failures};
};

}  // namespace pontix::testing

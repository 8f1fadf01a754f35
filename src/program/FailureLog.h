#pragma once
// Where absorbed failures go in the field: one line each in the program's log. A step that keeps
// failing at every tick is written once a minute, so a fault that lasts does not crowd out the
// job history.
#include <cstdint>
#include <map>
#include <string>

#include "core/Absorb.h"
#include "core/Context.h"
#include "program/LogProgramma.h"

namespace pontix::program {

inline constexpr std::int64_t kSameStepLogHundredths = 6000;

class FailureLog final : public core::FailureSink {
public:
    FailureLog(core::Context& context, LogProgramma& log) : ctx_(context), log_(log) {}
    void absorbed(std::string_view step, std::string_view what) noexcept override;

private:
    core::Context& ctx_;
    LogProgramma& log_;
    std::map<std::string, std::int64_t, std::less<>> lastWritten_;
};

}  // namespace pontix::program

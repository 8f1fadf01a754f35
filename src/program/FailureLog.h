#pragma once
// Where absorbed failures go in the field: one line each in "Pontix.log" in the program folder.
// A step that keeps failing at every tick is written once a minute, and the file stops growing
// at its limit, so a fault that lasts cannot fill the disk.
#include <cstdint>
#include <map>
#include <string>

#include "core/Absorb.h"
#include "core/Context.h"

namespace pontix::program {

inline constexpr const char* kFileLogProgramma = "\\Pontix.log";
inline constexpr std::int64_t kLogStessoPassoCentesimi = 6000;
inline constexpr std::size_t kLogMassimoByte = 1024 * 1024;

class FailureLog final : public core::FailureSink {
public:
    explicit FailureLog(core::Context& context) : ctx_(context) {}
    void absorbed(std::string_view step, std::string_view what) noexcept override;

private:
    core::Context& ctx_;
    std::map<std::string, std::int64_t, std::less<>> lastWritten_;
    std::size_t written_ = 0;
};

}  // namespace pontix::program

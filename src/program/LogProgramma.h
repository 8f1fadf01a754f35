#pragma once
// "Pontix.log" in the program folder: the job history's lines and the absorbed failures, one
// writer for both. At its limit the file becomes "Pontix.log.1" (the one older file kept) and a
// new one begins. Each line goes out in one append, so a program killed while writing leaves
// whole lines behind.
#include <cstddef>
#include <optional>
#include <string>

#include "core/Context.h"

namespace pontix::program {

inline constexpr const char* kFileLogProgramma = "\\Pontix.log";
inline constexpr const char* kSuffissoLogPrecedente = ".1";
inline constexpr std::size_t kLogMassimoByte = 1024 * 1024;

class LogProgramma {
public:
    explicit LogProgramma(core::Context& context) : ctx_(context) {}

    // One time-stamped line; a line break inside `text` is written as a blank. False when the
    // line could not be written.
    bool scrivi(const std::string& text);

    std::string file() const { return ctx_.paths.programFolder + kFileLogProgramma; }

private:
    void ruota();

    core::Context& ctx_;
    std::optional<std::size_t> size_;
};

}  // namespace pontix::program

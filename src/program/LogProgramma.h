#pragma once
// "Pontix.log" in the program folder: the job history's lines and the absorbed failures, one
// writer for both. At its limit the file becomes "Pontix.log.1" (the one older file kept) and a
// new one begins. Each line goes out in one append, so a program killed while writing leaves
// whole lines behind. Lines are stamped to the second in local time, so the history can be
// read back from them.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Context.h"

namespace pontix::program {

inline constexpr const char* kFileLogProgramma = "\\Pontix.log";
inline constexpr const char* kSuffissoLogPrecedente = ".1";
inline constexpr std::size_t kLogMassimoByte = std::size_t{1024} * 1024;

// "dd/mm/yyyy hh:nn:ss - " + text + CR LF.
std::string rigaLogProgramma(const platform::Clock::LocalTime& quando, const std::string& text);

struct RigaLog {
    platform::Clock::LocalTime quando;
    std::string testo;
};
// A line as the log writes it (also the older form without seconds), without its CR LF;
// nothing for a line that is not one.
std::optional<RigaLog> leggiRigaLog(std::string_view line);

class LogProgramma {
public:
    // Told when the log stops taking lines (with why: "disco pieno" or the system's words) and
    // when it takes them again (nothing).
    using Ascoltatore = std::function<void(const std::optional<std::string>& guasto)>;

    explicit LogProgramma(core::Context& context)
        : LogProgramma(context.services.files, context.services.clock, context.paths.programFolder) {}
    // For a program without the devices' context (the guardian): the folder is read at every
    // write, as it may be set after.
    LogProgramma(platform::Files& files, platform::Clock& clock, const std::string& programFolder)
        : files_(files), clock_(clock), programFolder_(programFolder) {}

    // One time-stamped line; a line break inside `text` is written as a blank. False when the
    // line could not be written.
    bool scrivi(const std::string& text);
    void ascolta(Ascoltatore ascoltatore) { ascoltatore_ = std::move(ascoltatore); }

    std::string file() const { return programFolder_ + kFileLogProgramma; }
    // The last `bastano` lines for which `conta` is true, oldest first: from the end of
    // `Pontix.log`, and of `Pontix.log.1` only when `Pontix.log` holds fewer.
    std::vector<RigaLog> rileggi(std::size_t bastano, const std::function<bool(const RigaLog&)>& conta);
    // Every line that can be read, newest first, from the end of `Pontix.log` and then of
    // `Pontix.log.1`, until `ancora` says that is enough.
    void rileggiAllIndietro(const std::function<bool(RigaLog&&)>& ancora);

private:
    void ruota();
    void segnalaGuasto(bool scritto);

    platform::Files& files_;
    platform::Clock& clock_;
    const std::string& programFolder_;
    std::optional<std::size_t> size_;
    Ascoltatore ascoltatore_;
    std::optional<std::string> guasto_;
};

}  // namespace pontix::program

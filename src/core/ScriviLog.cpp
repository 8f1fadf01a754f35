#include "core/ScriviLog.h"

#include <cstdio>

namespace pontix::core {

std::string rigaDiLog(const platform::Clock::LocalTime& when, const std::string& text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d %02d:%02d", when.day, when.month, when.year,
                  when.hour, when.minute);
    return std::string(stamp) + " - " + text + "\r\n";
}

bool ScriviLog(platform::Files& files, platform::Clock& clock, const std::string& file,
               const std::string& text) {
    return files.append(file, rigaDiLog(clock.localTime(), text));
}

}  // namespace pontix::core

#include "core/ScriviLog.h"

#include <cstdio>

#include "platform/NameForm.h"

namespace pontix::core {

std::string rigaDiLog(const platform::Clock::LocalTime& when, const std::string& text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d %02d:%02d", when.day, when.month, when.year,
                  when.hour, when.minute);
    // A job's name outside the code page is written as the code page shows it.
    return std::string(stamp) + " - " + platform::shownName(text) + "\r\n";
}

bool ScriviLog(platform::Files& files, platform::Clock& clock, const std::string& file,
               const std::string& text) {
    return files.append(file, rigaDiLog(clock.localTime(), text));
}

}  // namespace pontix::core

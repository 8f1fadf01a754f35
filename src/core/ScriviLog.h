#pragma once
// The log writer: one time-stamped line per call, appended to the named file.
#include <string>

#include "platform/Clock.h"
#include "platform/Files.h"

namespace pontix::core {

// "dd/mm/yyyy hh:nn - " + text + CR LF. The folder is never created; false when the line could
// not be written, and the caller decides whether that matters.
bool ScriviLog(platform::Files& files, platform::Clock& clock, const std::string& file,
               const std::string& text);

std::string rigaDiLog(const platform::Clock::LocalTime& when, const std::string& text);

}  // namespace pontix::core

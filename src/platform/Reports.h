#pragma once
// Where a crash, or a hang the guardian found, leaves its report ("Pontix <date time>.dmp"),
// below the program folder: the crash handler and the guardian write there, the start after an
// unclean end names the newest, the support package takes them.

namespace pontix::platform {

inline constexpr const char* kReportsFolderName = "Rapporti";

}  // namespace pontix::platform

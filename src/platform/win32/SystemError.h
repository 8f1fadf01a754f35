#pragma once
// The system's own words for an error code, in the user's language, on one line.
#include <windows.h>

#include <string>

namespace pontix::platform::win32 {

std::string systemErrorText(DWORD code);
// A full disk is "disco pieno"; any other error is told in the system's words.
std::string writeErrorText(DWORD code);

}  // namespace pontix::platform::win32

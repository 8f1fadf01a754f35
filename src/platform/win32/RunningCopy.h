#pragma once
// The copy of the program that runs from a program folder, seen from another process: its main
// window, found by the window's class and by the folder its executable lies in (by the folder's
// key, so a link or a mapped drive letter is the same folder).
#include <windows.h>

#include <string>
#include <vector>

namespace pontix::platform::win32 {

// The executable another process runs, and its folder; empty when it cannot be told.
std::string imageOfProcess(DWORD processId);
std::string programFolderOfProcess(DWORD processId);

// The top-level windows of this class, of every process.
std::vector<HWND> windowsOfClass(const char* windowClass);

// The top-level window of class `windowClass` of a copy, other than this process, running from
// `programFolder`; nullptr when there is none.
HWND windowOfCopyIn(const std::string& programFolder, const char* windowClass);

}  // namespace pontix::platform::win32

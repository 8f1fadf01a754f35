#pragma once
// The executable a process runs, as the system names it: how the helpers tell one program
// folder's Pontix from another's.
#include <windows.h>

#include <string>

#include "OwnedHandle.h"

namespace pontix::standin {

inline std::string imageOf(DWORD processId) {
    const Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.valid()) return {};
    char path[MAX_PATH * 2] = {};
    DWORD size = sizeof path;
    if (!::QueryFullProcessImageNameA(process.get(), 0, path, &size)) return {};
    return std::string(path, size);
}

inline std::string imageOfWindow(HWND window) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    return imageOf(processId);
}

}  // namespace pontix::standin

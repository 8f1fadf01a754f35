#include "platform/win32/RunningCopy.h"

#include <vector>

#include "platform/win32/Owned.h"
#include "platform/win32/SingleInstance.h"

namespace pontix::platform::win32 {

namespace {

struct Search {
    const char* windowClass;
    std::vector<HWND> found;
};

BOOL CALLBACK collect(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    char className[64] = {};
    ::GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, search->windowClass) == 0) search->found.push_back(window);
    return TRUE;
}

}  // namespace

std::string imageOfProcess(DWORD processId) {
    const OwnedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.valid()) return {};
    char path[MAX_PATH * 2] = {};
    DWORD size = sizeof path;
    if (!::QueryFullProcessImageNameA(process.get(), 0, path, &size)) return {};
    return std::string(path, size);
}

std::string programFolderOfProcess(DWORD processId) {
    const std::string image = imageOfProcess(processId);
    const std::size_t slash = image.find_last_of("\\/");
    return slash == std::string::npos ? std::string{} : image.substr(0, slash);
}

std::vector<HWND> windowsOfClass(const char* windowClass) {
    Search search{windowClass, {}};
    ::EnumWindows(&collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND windowOfCopyIn(const std::string& programFolder, const char* windowClass) {
    const std::string key = singleInstanceKey(programFolder);
    for (HWND window : windowsOfClass(windowClass)) {
        DWORD processId = 0;
        ::GetWindowThreadProcessId(window, &processId);
        if (processId == ::GetCurrentProcessId()) continue;
        const std::string folder = programFolderOfProcess(processId);
        if (!folder.empty() && singleInstanceKey(folder) == key) return window;
    }
    return nullptr;
}

}  // namespace pontix::platform::win32

/*
 * Finds the main window of the copy that holds a folder by a window property named after the
 * folder's key, and posts it the registered show message. The running copy sets the property and
 * removes it; a second start walks the top-level windows until it meets one that has it.
 */
#include "app/win32/RunningCopy.h"

#include "app/win32/MainWindow.h"
#include "platform/win32/SingleInstance.h"

namespace pontix::app {

namespace {

// How long a second start waits for the running copy's window: the copy may have just taken
// the folder and be making its window.
constexpr ULONGLONG kWaitForTheWindowMs = 10000;

struct Search {
    std::string key;
    HWND found = nullptr;
};

// TRUE lets EnumWindows go on to the next window, FALSE stops it at the match.
BOOL CALLBACK lookAtWindow(HWND window, LPARAM searching) {
    auto& search = *reinterpret_cast<Search*>(searching);
    char className[64] = {};
    ::GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, kMainWindowClass) != 0 || ::GetPropA(window, search.key.c_str()) == nullptr) return TRUE;
    search.found = window;
    return FALSE;
}

HWND folderCopyWindow(const std::string& key) {
    Search search{key};
    ::EnumWindows(lookAtWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

// The value 1 only has to differ from null, which GetPropA returns for a window without the
// property.
void markAsFolderCopy(HWND mainWindow, const std::string& programFolder) {
    ::SetPropA(mainWindow, platform::win32::singleInstanceKey(programFolder).c_str(), reinterpret_cast<HANDLE>(1));
}

void unmarkFolderCopy(HWND mainWindow, const std::string& programFolder) {
    ::RemovePropA(mainWindow, platform::win32::singleInstanceKey(programFolder).c_str());
}

bool bringUpRunningCopy(const std::string& programFolder) {
    const std::string key = platform::win32::singleInstanceKey(programFolder);
    const ULONGLONG until = ::GetTickCount64() + kWaitForTheWindowMs;
    HWND window = folderCopyWindow(key);
    // Waits only while the folder is held: once it is free, no window is going to appear.
    while (window == nullptr && platform::win32::folderHeld(programFolder) && ::GetTickCount64() < until) {
        ::Sleep(50);
        window = folderCopyWindow(key);
    }
    if (window == nullptr) return false;
    // The foreground right is given before the message is posted, so it is in place when the
    // window handles it.
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    ::AllowSetForegroundWindow(processId);
    return ::PostMessageA(window, ::RegisterWindowMessageA(kShowMessageName), 0, 0) != FALSE;
}

}  // namespace pontix::app

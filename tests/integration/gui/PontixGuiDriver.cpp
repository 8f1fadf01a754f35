// Drives the real Pontix.exe from a script: "show EXE FOLDER" starts it in FOLDER, opens its
// window through the tray icon and leaves it running; "esci" ends it through "File" > "Esci";
// "started MARK" waits until the copy whose executable path holds MARK has ended its start-up
// and says whether its main window is "hidden" (exit code 0) or "shown" (1).
#include <cstdio>
#include <string>
#include <vector>

#include "GuiDriver.h"
#include "app/win32/resource.h"
#include "platform/win32/Owned.h"

using namespace pontix::guitest;

namespace {

int show(const std::string& exe, const std::string& folder) {
    PontixProcess program(exe, folder);
    if (!program.started() || program.mainWindow() == nullptr) {
        std::fprintf(stderr, "Pontix did not start\n");
        return 1;
    }
    trayEvent(program.mainWindow(), WM_LBUTTONUP);
    if (!program.responds() || !::IsWindowVisible(program.mainWindow())) {
        std::fprintf(stderr, "the window did not open\n");
        return 1;
    }
    program.leaveRunning();
    return 0;
}

int esci() {
    HWND window = ::FindWindowA("PontixMainWindow", nullptr);
    if (window == nullptr) return 1;
    DWORD processId = 0;
    const DWORD threadId = ::GetWindowThreadProcessId(window, &processId);
    menuCommand(window, IDM_ESCI);
    HWND box = nullptr;
    waitUntil([&] {
        box = ::FindWindowA("#32770", "Pontix");
        DWORD owner = 0;
        return box != nullptr && ::GetWindowThreadProcessId(box, &owner) == threadId;
    });
    if (box == nullptr) return 1;
    click(::GetDlgItem(box, IDYES));
    return waitUntil([&] { return !::IsWindow(window); }) ? 0 : 1;
}

std::string imageOf(HWND window) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    const pontix::platform::win32::OwnedHandle process(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.valid()) return {};
    char path[MAX_PATH * 2] = {};
    DWORD size = sizeof path;
    if (!::QueryFullProcessImageNameA(process.get(), 0, path, &size)) return {};
    return std::string(path, size);
}

BOOL CALLBACK collectMainWindows(HWND window, LPARAM found) {
    char className[64] = {};
    ::GetClassNameA(window, className, sizeof className);
    if (std::string(className) == "PontixMainWindow") reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

HWND mainWindowOfCopy(const std::string& mark) {
    std::vector<HWND> found;
    ::EnumWindows(&collectMainWindows, reinterpret_cast<LPARAM>(&found));
    for (HWND window : found) {
        if (imageOf(window).find(mark) != std::string::npos) return window;
    }
    return nullptr;
}

// The main window exists from the program's first steps on; its start-up is over once it
// handles a message, as the message loop runs only after the load.
int started(const std::string& mark) {
    HWND window = nullptr;
    waitUntil([&] { return (window = mainWindowOfCopy(mark)) != nullptr; }, 120000);
    DWORD_PTR result = 0;
    if (window == nullptr || !::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 120000, &result)) {
        std::fprintf(stderr, "no running Pontix from a path with %s\n", mark.c_str());
        return 2;
    }
    const bool shown = ::IsWindowVisible(window) != 0;
    std::printf("%s\n", shown ? "shown" : "hidden");
    return shown ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "show" && argc == 4) return show(argv[2], argv[3]);
    if (command == "esci") return esci();
    if (command == "started" && argc == 3) return started(argv[2]);
    std::fprintf(stderr, "usage: PontixGuiDriver show EXE FOLDER | esci | started MARK\n");
    return 2;
}

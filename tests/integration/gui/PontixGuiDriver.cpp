// Drives the real Pontix.exe from a script: "show EXE FOLDER" starts it in FOLDER, opens its
// window through the tray icon and leaves it running; "esci" ends it through "File" > "Esci".
#include <cstdio>
#include <string>

#include "GuiDriver.h"
#include "app/win32/resource.h"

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

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "show" && argc == 4) return show(argv[2], argv[3]);
    if (command == "esci") return esci();
    std::fprintf(stderr, "usage: PontixGuiDriver show EXE FOLDER | esci\n");
    return 2;
}

// Drives the real Pontix.exe from a script: "show EXE FOLDER" starts it in FOLDER, opens its
// window through the tray icon and leaves it running; "storico EXE FOLDER" starts it the same
// way and opens "Ultimi lavori" instead, "verifica EXE FOLDER" "Verifica dispositivi"; "esci [SECONDS [MARK]]" ends it through "File" >
// "Esci" and waits up to SECONDS (30) for its end (the copy whose executable path holds MARK,
// when given, else the one window of its class); "chiudi MARK SECONDS" ends such a copy as the
// installer does, with its close message, and waits the same way;
// "started MARK" waits until the copy whose executable path holds MARK has ended its start-up
// and says whether its main window is "hidden" (exit code 0) or "shown" (1); "message MARK"
// waits for a message box of such a copy and prints its text; "nascondi MARK" hides such a
// copy's window through its "NASCONDI".
#include <cstdio>
#include <string>
#include <vector>

#include "GuiDriver.h"
#include "app/win32/MainWindow.h"
#include "app/win32/resource.h"
#include "platform/win32/Owned.h"
#include "platform/win32/RunningCopy.h"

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

// Starts Pontix and opens one of its tool windows from "Strumenti", leaving it running.
int toolWindow(const std::string& exe, const std::string& folder, int command, const char* className,
               const char* caption) {
    PontixProcess program(exe, folder);
    if (!program.started() || program.mainWindow() == nullptr) {
        std::fprintf(stderr, "Pontix did not start\n");
        return 1;
    }
    sendCommand(program.mainWindow(), command);
    if (program.windows(className, caption).empty()) {
        std::fprintf(stderr, "\"%s\" did not open\n", caption);
        return 1;
    }
    program.leaveRunning();
    return 0;
}

std::string imageOf(HWND window) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    return pontix::platform::win32::imageOfProcess(processId);
}

// The first top-level window of this class of a copy whose executable path holds the mark.
HWND windowOfCopy(const char* className, const std::string& mark, bool visibleOnly = false) {
    for (HWND window : pontix::platform::win32::windowsOfClass(className)) {
        if (visibleOnly && !::IsWindowVisible(window)) continue;
        if (imageOf(window).find(mark) != std::string::npos) return window;
    }
    return nullptr;
}

HWND mainWindowOfCopy(const std::string& mark) { return windowOfCopy("PontixMainWindow", mark); }

// Answers the exit question Yes and says so ("answered"), then waits for the program's end.
int esci(DWORD limitMs, const std::string& mark) {
    HWND window = mark.empty() ? ::FindWindowA("PontixMainWindow", nullptr) : mainWindowOfCopy(mark);
    if (window == nullptr) return 1;
    DWORD processId = 0;
    const DWORD threadId = ::GetWindowThreadProcessId(window, &processId);
    menuCommand(window, IDM_ESCI);
    HWND box = nullptr;
    waitUntil([&] {
        if (!mark.empty()) return (box = windowOfCopy("#32770", mark, true)) != nullptr;
        box = ::FindWindowA("#32770", "Pontix");
        DWORD owner = 0;
        return box != nullptr && ::GetWindowThreadProcessId(box, &owner) == threadId;
    });
    if (box == nullptr) return 1;
    click(::GetDlgItem(box, IDYES));
    std::printf("answered\n");
    std::fflush(stdout);
    return waitUntil([&] { return !::IsWindow(window); }, limitMs) ? 0 : 1;
}

// The installer's way: the program's own close message, no question; says "asked" once the
// program took it (its answer, the seconds its close may still take, is at least 1).
int chiudi(const std::string& mark, DWORD limitMs) {
    HWND window = mainWindowOfCopy(mark);
    DWORD_PTR answer = 0;
    if (window == nullptr ||
        !::SendMessageTimeoutA(window, ::RegisterWindowMessageA(pontix::app::kCloseMessageName), 0, 0, SMTO_NORMAL,
                               30000, &answer) ||
        answer < static_cast<DWORD_PTR>(pontix::app::kCloseMessageAccepted)) {
        std::fprintf(stderr, "no Pontix from a path with %s took the close message\n", mark.c_str());
        return 1;
    }
    std::printf("asked\n");
    std::fflush(stdout);
    return waitUntil([&] { return !::IsWindow(window); }, limitMs) ? 0 : 1;
}

// Hides the window of such a copy through its "NASCONDI", as the user does.
int nascondi(const std::string& mark) {
    HWND window = mainWindowOfCopy(mark);
    if (window == nullptr) return 2;
    click(::GetDlgItem(window, IDC_CMDNASCONDI));
    return waitUntil([&] { return !::IsWindowVisible(window); }) ? 0 : 1;
}

int message(const std::string& mark) {
    HWND box = nullptr;
    waitUntil([&] { return (box = windowOfCopy("#32770", mark, true)) != nullptr; }, 120000);
    if (box == nullptr) {
        std::fprintf(stderr, "no message box of a Pontix from a path with %s\n", mark.c_str());
        return 2;
    }
    std::printf("%s: %s\n", textOf(box).c_str(), messageBoxText(box).c_str());
    return 0;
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
    if (command == "storico" && argc == 4)
        return toolWindow(argv[2], argv[3], IDM_ULTIMI_LAVORI, "PontixUltimiLavori", "Ultimi lavori");
    if (command == "verifica" && argc == 4)
        return toolWindow(argv[2], argv[3], IDM_VERIFICA, "PontixVerificaDispositivi", "Verifica dispositivi");
    if (command == "esci" && argc <= 4) return esci(argc >= 3 ? std::stoul(argv[2]) * 1000 : 30000, argc == 4 ? argv[3] : "");
    if (command == "chiudi" && argc == 4) return chiudi(argv[2], std::stoul(argv[3]) * 1000);
    if (command == "started" && argc == 3) return started(argv[2]);
    if (command == "message" && argc == 3) return message(argv[2]);
    if (command == "nascondi" && argc == 3) return nascondi(argv[2]);
    std::fprintf(stderr,
                 "usage: PontixGuiDriver show EXE FOLDER | storico EXE FOLDER | verifica EXE FOLDER | esci [SECONDS [MARK]] | "
                 "chiudi MARK SECONDS | started MARK | message MARK | nascondi MARK\n");
    return 2;
}

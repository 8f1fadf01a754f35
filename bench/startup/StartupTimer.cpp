// Times the start of resident programs with a tray icon, side by side in one run:
//
//   pontix_startup_timer ROUNDS NAME CLASS PROGRAM CLOSE [NAME CLASS PROGRAM CLOSE ...]
//
// Each start is timed from CreateProcess until the program's window (top-level, of window
// class CLASS, hidden or not) holds its tray icon (uID 1) and then answers WM_NULL, i.e. its
// start-up has returned to the message loop. The programs take turns within a round; a first
// round warms Wine and the disk cache and is not counted. After each start the program is
// ended by CLOSE ("WM_CLOSE", or the name of a registered window message it ends on) and the
// next waits until it is gone. Prints each start, then the median (and range) of each program
// and its ratio to the last program named, the floor.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ToolSupport.h"

namespace {

struct Program {
    std::string name;
    std::string windowClass;
    std::string path;
    std::string close;
    std::vector<double> starts;  // ms
};

using pontix::standin::Stopwatch;

struct Search {
    DWORD process;
    const char* windowClass;
    HWND found;
};

BOOL CALLBACK windowOfProcess(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    char className[256] = {};
    ::GetClassNameA(window, className, sizeof className);
    if (owner != search->process || std::string(className) != search->windowClass) return TRUE;
    search->found = window;
    return FALSE;
}

HWND windowOf(DWORD process, const std::string& windowClass) {
    Search search{process, windowClass.c_str(), nullptr};
    ::EnumWindows(windowOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Changing nothing succeeds only for an icon the shell holds.
bool trayIconHeld(HWND window) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = 1;
    return ::Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

bool answers(HWND window) {
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result) != 0;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

void endProgram(const Program& program, HWND window, HANDLE process) {
    if (window != nullptr) {
        const UINT message = program.close == "WM_CLOSE" ? WM_CLOSE : ::RegisterWindowMessageA(program.close.c_str());
        ::PostMessageA(window, message, 0, 0);
    }
    if (::WaitForSingleObject(process, 30000) != WAIT_OBJECT_0) {
        std::printf("%s did not end: terminated\n", program.name.c_str());
        ::TerminateProcess(process, 1);
        ::WaitForSingleObject(process, 5000);
    }
}

// One start, in ms; a negative value when the program never got there.
double timeOneStart(const Program& program, double& windowAt) {
    std::string commandLine = "\"" + program.path + "\"";
    const std::string folder = folderOf(program.path);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    const Stopwatch watch;
    if (!::CreateProcessA(program.path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &startup, &started)) {
        std::printf("%s not started: error %lu\n", program.name.c_str(), ::GetLastError());
        return -1;
    }
    HWND window = nullptr;
    double took = -1;
    windowAt = -1;
    while (watch.milliseconds() < 30000 && ::WaitForSingleObject(started.hProcess, 0) == WAIT_TIMEOUT) {
        if (window == nullptr) {
            window = windowOf(started.dwProcessId, program.windowClass);
            if (window != nullptr) windowAt = watch.milliseconds();
        }
        if (window != nullptr && trayIconHeld(window) && answers(window)) {
            took = watch.milliseconds();
            break;
        }
        ::Sleep(1);
    }
    endProgram(program, window, started.hProcess);
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return took;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

int usage(const char* self) {
    std::fprintf(stderr, "usage: %s ROUNDS NAME CLASS PROGRAM CLOSE [NAME CLASS PROGRAM CLOSE ...]\n", self);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || (argc - 2) % 4 != 0) return usage(argv[0]);
    const int rounds = std::atoi(argv[1]);
    if (rounds < 1) return usage(argv[0]);
    std::vector<Program> programs;
    for (int at = 2; at + 3 < argc; at += 4) programs.push_back({argv[at], argv[at + 1], argv[at + 2], argv[at + 3], {}});

    int failures = 0;
    for (int round = 0; round <= rounds; ++round) {
        for (Program& program : programs) {
            double windowAt = -1;
            const double took = timeOneStart(program, windowAt);
            if (round == 0) {
                std::printf("warm-up %s %s\n", program.name.c_str(), took < 0 ? "failed" : "done");
            } else if (took < 0) {
                std::printf("run %d %s failed\n", round, program.name.c_str());
                ++failures;
            } else {
                std::printf("run %d %s %.1f ms (window %.1f ms)\n", round, program.name.c_str(), took, windowAt);
                program.starts.push_back(took);
            }
            std::fflush(stdout);
            // What the end left behind (the shell's tray, the exit) settles before the next start.
            ::Sleep(300);
        }
    }
    const double floor = median(programs.back().starts);
    for (const Program& program : programs) {
        if (program.starts.empty()) continue;
        const auto [low, high] = std::minmax_element(program.starts.begin(), program.starts.end());
        const double middle = median(program.starts);
        std::printf("%s: median %.1f ms (%.1f-%.1f, %zu starts), %.2fx the floor\n", program.name.c_str(), middle,
                    *low, *high, program.starts.size(), floor > 0 ? middle / floor : 0.0);
    }
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}

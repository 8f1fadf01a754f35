#pragma once
// What the measuring tools (the benches' timers and floors, the soak's tool) share: a stopwatch
// on the performance counter, the words of a tab-separated line of their input, and a program
// started the way Pontix starts a driver.
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

namespace pontix::standin {

class Stopwatch {
public:
    Stopwatch() { ::QueryPerformanceCounter(&start_); }
    double milliseconds() const {
        LARGE_INTEGER now{}, frequency{};
        ::QueryPerformanceCounter(&now);
        ::QueryPerformanceFrequency(&frequency);
        return 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) / static_cast<double>(frequency.QuadPart);
    }

private:
    LARGE_INTEGER start_{};
};

inline std::vector<std::string> tabbed(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream split(line);
    for (std::string word; std::getline(split, word, '\t');) words.push_back(word);
    return words;
}

// As Pontix starts a driver (platform/win32/Win32Process.cpp): minimized, without the focus,
// with no creation flags. A tool started by the benches or the soak has its input and output on
// pipes and no console, as Pontix has none, so the driver gets none either way. Its process
// handle, for the caller to close; null when it could not be started.
inline HANDLE startMinimized(const std::string& program) {
    std::string commandLine = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINNOACTIVE;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &started))
        return nullptr;
    ::CloseHandle(started.hThread);
    return started.hProcess;
}

}  // namespace pontix::standin

#include "platform/win32/Win32Process.h"

#include <windows.h>

#include <vector>

#include "platform/win32/ScopedHandle.h"

namespace pontix::platform::win32 {

bool Win32Process::startMinimized(const std::string& program, const std::string& arguments) {
    if (program.empty()) return false;
    std::string commandLine = "\"" + program + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINNOACTIVE;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(program.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &started))
        return false;
    // Not waited for: the handles are only closed.
    const ScopedHandle process(started.hProcess);
    const ScopedHandle thread(started.hThread);
    return true;
}

}  // namespace pontix::platform::win32

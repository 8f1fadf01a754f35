#include "platform/win32/Win32Process.h"

#include <windows.h>

#include <vector>

#include "platform/win32/Owned.h"
#include "platform/win32/SystemError.h"

namespace pontix::platform::win32 {

namespace {

class Win32StartedProgram final : public StartedProgram {
public:
    explicit Win32StartedProgram(HANDLE process) : process_(process) {}
    // A zero timeout makes this a poll that never blocks: the handle is signalled once the process
    // has ended.
    bool running() override { return ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

private:
    OwnedHandle process_;
};

}  // namespace

std::unique_ptr<StartedProgram> Win32Process::startMinimized(const std::string& program,
                                                             const std::string& arguments) {
    failure_.clear();
    if (program.empty()) {
        failure_ = "nessun programma indicato";
        return nullptr;
    }
    std::string commandLine = "\"" + program + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINNOACTIVE;
    PROCESS_INFORMATION started{};
    // The driver gets the system's error mode, not the one Pontix keeps for its own crashes.
    if (!::CreateProcessA(program.c_str(), writable.data(), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE,
                          nullptr, nullptr, &startup, &started)) {
        failure_ = systemErrorText(::GetLastError());
        return nullptr;
    }
    // Not waited for: the process handle is kept only to ask whether it has ended.
    const OwnedHandle thread(started.hThread);
    return std::make_unique<Win32StartedProgram>(started.hProcess);
}

}  // namespace pontix::platform::win32

#pragma once
// The guardian's hold on the copies of the program of its folder: a copy's process (its end,
// its exit code, its report, its end by force) and its main window (asked whether it answers).
#include <windows.h>

#include <memory>
#include <string>

#include "platform/WatchedProgram.h"
#include "platform/win32/Owned.h"

namespace pontix::platform::win32 {

// This process's own exe started again with `arguments`, in `folder`; its process handle and id,
// an invalid handle (with the system's error in GetLastError) when it could not be started.
struct StartedCopy {
    OwnedHandle process;
    DWORD id = 0;
};
StartedCopy startThisProgram(const std::string& arguments, const std::string& folder);

class Win32WatchedProgram final : public WatchedProgram {
public:
    Win32WatchedProgram(OwnedHandle process, DWORD id, std::string programFolder, std::string windowClass);

    std::uint32_t id() const override { return id_; }
    std::optional<std::uint32_t> ended() override;
    bool answers() override;
    std::optional<std::string> writeHangReport() override;
    void end(std::uint32_t exitCode) override;
    // Signalled when the copy ends.
    HANDLE handle() const { return process_.get(); }

private:
    HWND mainWindow();

    OwnedHandle process_;
    DWORD id_;
    std::string programFolder_;
    std::string windowClass_;
    HWND window_ = nullptr;
};

class Win32ProgramCopies final : public ProgramCopies {
public:
    // The copies are this process's own exe, started with `restartArguments`; their main
    // windows are of class `windowClass`.
    Win32ProgramCopies(std::string programFolder, std::string restartArguments, std::string windowClass);

    std::unique_ptr<WatchedProgram> start() override;
    std::string failureText() const override { return failure_; }
    bool canStart() override;
    bool folderHeld() override;
    // The running process `id` when it is a copy of this folder's program; nothing for any
    // other. `olderThanThis`: it must also have started before this process did (an id that
    // came on the command line may belong to another process since).
    std::unique_ptr<Win32WatchedProgram> attach(DWORD id, bool olderThanThis);

private:
    std::string programFolder_;
    std::string exe_;
    std::string restartArguments_;
    std::string windowClass_;
    std::string failure_;
};

}  // namespace pontix::platform::win32

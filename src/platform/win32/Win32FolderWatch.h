#pragma once
// Folder watches on the system's directory change notifications. Each watched folder keeps one
// read of its changes pending, whose event the program's loop waits on beside its messages.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/FolderWatch.h"

namespace pontix::platform::win32 {

class Win32FolderWatch final : public FolderWatch {
public:
    Win32FolderWatch();
    ~Win32FolderWatch() override;
    Win32FolderWatch(const Win32FolderWatch&) = delete;
    Win32FolderWatch& operator=(const Win32FolderWatch&) = delete;

    bool watch(const std::string& folder) override;
    void unwatch(const std::string& folder) override;
    std::vector<Change> changes() override;

    // One event a watched folder, signalled when it has something to tell: for the loop's wait,
    // which takes at most MAXIMUM_WAIT_OBJECTS - 1 of them beside the messages. Valid until the
    // next call of `watch`, `unwatch` or `changes`.
    const std::vector<HANDLE>& handles() const { return handles_; }

private:
    struct Watched;
    void refreshHandles();

    std::vector<std::unique_ptr<Watched>> watched_;
    std::vector<Change> remade_;  // told at the next `changes`
    std::vector<HANDLE> handles_;
};

}  // namespace pontix::platform::win32

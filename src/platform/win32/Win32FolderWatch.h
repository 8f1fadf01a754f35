#pragma once
// Folder watches on the system's directory change notifications. Each watched folder keeps one
// read of its changes pending, whose event the program's loop waits on beside its messages.
//
// A folder's own watch does not always say that the folder went (under Wine, a folder removed
// from outside Wine goes at once and its watch tells nothing): the folder that holds it is watched
// as well, for the folders made, deleted or renamed in it, so a watched folder that goes is told
// as ended at once, and one that was missing is told as changed once it is there, to be watched
// then.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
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
    // Changes whenever the handles do.
    std::uint64_t handlesVersion() const { return version_; }
    // Called whenever the events have been waited on anew: other handles, or what they told
    // taken in by `changes`. For a waiter of another thread, which must not wait on an event
    // that stays signalled until then.
    void whenRearmed(std::function<void()> rearmed) { rearmed_ = std::move(rearmed); }

private:
    struct Watched;
    Watched* find(const std::string& folder) const;
    std::unique_ptr<Watched> open(const std::string& folder, bool asked) const;
    void guardParentOf(const std::string& folder);
    void dropUnneededGuards();
    void takeRecords(Watched& w, DWORD bytes, std::vector<Change>& seen, std::vector<std::string>& toCheck);
    void noteNamed(const std::string& path, std::vector<Change>& seen, std::vector<std::string>& toCheck);
    void end(const std::string& folder, std::vector<Change>& seen);
    void refreshHandles();
    std::vector<Change> takeChanges();

    std::vector<std::unique_ptr<Watched>> watched_;  // asked for, and the folders that hold them
    std::vector<std::string> missing_;  // asked for, not there when asked
    std::vector<Change> remade_;        // told at the next `changes`
    std::vector<HANDLE> handles_;
    std::uint64_t version_ = 0;
    std::function<void()> rearmed_;
};

}  // namespace pontix::platform::win32

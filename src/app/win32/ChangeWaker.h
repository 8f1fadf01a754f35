#pragma once
// Wakes the main window inside a modal loop (a message box, a menu, a move of the window), which
// dispatches the window's messages but waits on nothing else: a thread of its own waits on the
// folder watches' events and, when one is signalled, posts a message to the window, which then
// gives the devices their turn. The thread only waits and posts; every device's work stays on the
// window's thread.
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win32/Owned.h"

namespace pontix::app {

class ChangeWaker {
public:
    ChangeWaker(HWND window, UINT message);
    ~ChangeWaker();
    ChangeWaker(const ChangeWaker&) = delete;
    ChangeWaker& operator=(const ChangeWaker&) = delete;

    // The thread could be started: without it a modal loop sees a change only on the timer.
    bool running() const { return thread_.joinable(); }
    // The program's loop waits on the events itself: nothing is posted meanwhile.
    void pause();
    // It dispatches: a change seen from now on is posted, and one seen while paused is posted now.
    void resume();
    // The devices have had their turn and taken in what the watches saw: the thread waits on the
    // events of now again. `version` changes whenever the events do.
    void taken(const std::vector<HANDLE>& events, std::uint64_t version);
    // Its message has come.
    void delivered();

private:
    void run();
    void postIfArmed();

    HWND window_;
    UINT message_;
    platform::win32::OwnedHandle control_;  // tells the thread to look at what it was given
    std::mutex mutex_;
    // Shared with the thread, under the mutex.
    std::vector<platform::win32::OwnedHandle> incoming_;  // its own copies of the events of now
    bool newEvents_ = false;
    bool seen_ = false;  // a change seen and not yet taken in: the thread waits only to be told
    bool armed_ = true;  // but while the program's loop waits itself
    bool posted_ = false;
    bool stop_ = false;
    // The window's thread alone.
    std::uint64_t version_ = ~std::uint64_t{0};
    std::thread thread_;
};

}  // namespace pontix::app

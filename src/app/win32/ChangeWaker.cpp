#include "app/win32/ChangeWaker.h"

#include <utility>

namespace pontix::app {

using platform::win32::OwnedHandle;

ChangeWaker::ChangeWaker(HWND window, UINT message)
    : window_(window), message_(message), control_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    if (control_.valid()) thread_ = std::thread([this] { run(); });
}

ChangeWaker::~ChangeWaker() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    ::SetEvent(control_.get());
    thread_.join();
}

void ChangeWaker::pause() {
    const std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
}

void ChangeWaker::resume() {
    const std::lock_guard<std::mutex> lock(mutex_);
    armed_ = true;
    if (seen_) postIfArmed();
}

void ChangeWaker::delivered() {
    const std::lock_guard<std::mutex> lock(mutex_);
    posted_ = false;
}

// The thread waits on copies of its own, so a watch that ends meanwhile takes nothing from under
// it; copies are made only when the events are others.
void ChangeWaker::taken(const std::vector<HANDLE>& events, std::uint64_t version) {
    if (!running()) return;
    const bool changed = version != version_;
    std::vector<OwnedHandle> copies;
    if (changed) {
        version_ = version;
        for (HANDLE event : events) {
            HANDLE copy = nullptr;
            if (::DuplicateHandle(::GetCurrentProcess(), event, ::GetCurrentProcess(), &copy, 0, FALSE,
                                  DUPLICATE_SAME_ACCESS))
                copies.emplace_back(copy);
        }
    }
    bool tell = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        tell = seen_ || changed;
        seen_ = false;
        if (changed) {
            incoming_ = std::move(copies);
            newEvents_ = true;
        }
    }
    if (tell) ::SetEvent(control_.get());
}

// Under the mutex.
void ChangeWaker::postIfArmed() {
    if (armed_ && !posted_) posted_ = ::PostMessageA(window_, message_, 0, 0) != 0;
}

void ChangeWaker::run() {
    std::vector<OwnedHandle> events;
    for (;;) {
        std::vector<HANDLE> handles{control_.get()};
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
            if (newEvents_) {
                events = std::move(incoming_);
                incoming_.clear();
                newEvents_ = false;
            }
            if (!seen_)
                for (const OwnedHandle& event : events)
                    if (handles.size() < MAXIMUM_WAIT_OBJECTS) handles.push_back(event.get());
        }
        const DWORD woke = ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
        if (woke == WAIT_OBJECT_0) continue;
        if (woke == WAIT_FAILED) {
            // Not on these again, or it would fail round and round: the next events will do.
            events.clear();
            continue;
        }
        // A change: nothing more until the window has taken it in.
        const std::lock_guard<std::mutex> lock(mutex_);
        seen_ = true;
        postIfArmed();
    }
}

}  // namespace pontix::app

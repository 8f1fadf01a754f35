#pragma once
// The Application log of this machine, under the program's source. The source is registered by
// the installer (the message table is Pontix.exe's own); where it is not, the log still takes
// the events, and the viewer shows their strings without the text.
#include <string>

#include "platform/EventLog.h"
#include "platform/win32/Owned.h"

namespace pontix::platform::win32 {

class Win32EventLog final : public EventLog {
public:
    explicit Win32EventLog(std::string source) : source_(std::move(source)) {}
    void report(EventKind kind, std::uint32_t id, const std::vector<std::string>& strings) override;

private:
    // Opened at the first event, and again at the next one while the log would not open.
    bool open();

    std::string source_;
    OwnedEventSource handle_;
};

}  // namespace pontix::platform::win32

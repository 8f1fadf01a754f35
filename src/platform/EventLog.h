#pragma once
// The system's event log, where a chain's monitoring reads what happened at each till. The
// program reports under one source of its own; an event is of a kind, has its number in the
// program's message table (whose text the viewer shows), and carries only its strings, which
// that text takes in.
#include <cstdint>
#include <string>
#include <vector>

namespace pontix::platform {

enum class EventKind { Information, Warning, Error };

class EventLog {
public:
    virtual ~EventLog() = default;
    // The strings are the system's text (bytes in the code page). An event the log cannot take
    // is lost: the till's work never waits for the log, nor stops for it.
    virtual void report(EventKind kind, std::uint32_t id, const std::vector<std::string>& strings) = 0;
};

}  // namespace pontix::platform

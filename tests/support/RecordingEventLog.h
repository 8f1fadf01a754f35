#pragma once
// The event log as the tests see it: every event reported, in order, with its kind, its number
// and its strings.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/EventLog.h"

namespace pontix::testing {

class RecordingEventLog final : public platform::EventLog {
public:
    struct Event {
        platform::EventKind kind;
        std::uint32_t id;
        std::vector<std::string> strings;
        bool operator==(const Event&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Event& e) {
            static constexpr const char* kKinds[] = {"information", "warning", "error"};
            out << kKinds[static_cast<int>(e.kind)] << " " << e.id;
            for (const std::string& s : e.strings) out << " [" << s << "]";
            return out;
        }
    };

    void report(platform::EventKind kind, std::uint32_t id, const std::vector<std::string>& strings) override {
        events.push_back({kind, id, strings});
    }

    std::vector<Event> events;
};

}  // namespace pontix::testing

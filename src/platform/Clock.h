#pragma once
#include <chrono>
#include <cstdint>

namespace pontix::platform {

// Time in hundredths of a second, the unit of every delay the system keeps.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowHundredths() = 0;
    // Blocks the calling thread; window events are not dispatched meanwhile.
    virtual void waitHundredths(std::int64_t hundredths) = 0;
    // Local wall-clock time, for log time stamps.
    struct LocalTime {
        int year, month, day, hour, minute;
        int second = 0;
    };
    virtual LocalTime localTime() = 0;
    // Wall-clock time as seconds since 1970-01-01 UTC, for what other machines read (the
    // monitoring's time stamps).
    virtual std::int64_t unixSeconds() {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    }
};

}  // namespace pontix::platform

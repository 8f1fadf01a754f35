#pragma once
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
};

}  // namespace pontix::platform

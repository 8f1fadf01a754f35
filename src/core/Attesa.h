#pragma once
// The program's wait: blocks the one thread for t hundredths of a second without dispatching
// events, so no tick or second delivery can start meanwhile. t <= 0 returns at once.
#include <cstdint>

#include "platform/Clock.h"

namespace pontix::core {

inline void Attesa(platform::Clock& clock, std::int16_t hundredths) {
    if (hundredths <= 0) return;
    const std::int64_t start = clock.nowHundredths();
    for (std::int64_t passed = 0; passed < hundredths; passed = clock.nowHundredths() - start)
        clock.waitHundredths(hundredths - passed);
}

}  // namespace pontix::core

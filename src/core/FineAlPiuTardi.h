#pragma once
// The latest a device's job in hand may end, on the program's clock, as its routine foresees it
// at each of its steps (a driver's wait steps still to come, a display's delay): a close tells
// the installer how long it may still take, so a job already with its device is never cut off.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/Clock.h"

namespace pontix::core {

class FineAlPiuTardi {
public:
    explicit FineAlPiuTardi(platform::Clock& clock) : clock_(clock) {}

    // From now on the job takes `centesimi` more at most.
    void fraAlPiu(std::int64_t centesimi) { fine_ = clock_.nowHundredths() + std::max<std::int64_t>(0, centesimi); }
    void finita() { fine_.reset(); }
    // How much longer it may take, in hundredths; 0 with no job in hand.
    std::int64_t rimasta() const {
        return fine_ ? std::max<std::int64_t>(0, *fine_ - clock_.nowHundredths()) : 0;
    }

private:
    platform::Clock& clock_;
    std::optional<std::int64_t> fine_;
};

}  // namespace pontix::core

#pragma once
// At most one notice a device in a while, for each kind of notice: a device failing at every
// tick must bury neither the desktop in balloons nor the event log in events.
#include <cstdint>
#include <map>
#include <optional>

#include "core/Device.h"

namespace pontix::program {

inline constexpr std::int64_t kAvvisoStessoDispositivoCentesimi = 6000;  // a minute

class LimitePerDispositivo {
public:
    explicit LimitePerDispositivo(std::int64_t intervallo = kAvvisoStessoDispositivoCentesimi)
        : intervallo_(intervallo) {}

    // True, and counted, when `chi` may tell of itself at `adesso`.
    bool consenti(const core::DescrizioneDispositivo& chi, std::int64_t adesso) {
        const std::optional<std::int64_t> next = prossimo(chi);
        if (next && adesso < *next) return false;
        conta(chi, adesso);
        return true;
    }
    // `chi` told of itself at `adesso`, whether or not it had to ask (a notice it always gives).
    void conta(const core::DescrizioneDispositivo& chi, std::int64_t adesso) { ultimo_[&chi] = adesso; }
    // From when `chi` may tell again; nothing when it never told.
    std::optional<std::int64_t> prossimo(const core::DescrizioneDispositivo& chi) const {
        const auto last = ultimo_.find(&chi);
        if (last == ultimo_.end()) return std::nullopt;
        return last->second + intervallo_;
    }

private:
    std::int64_t intervallo_;
    std::map<const core::DescrizioneDispositivo*, std::int64_t> ultimo_;
};

}  // namespace pontix::program

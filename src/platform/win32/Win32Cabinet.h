#pragma once
// The product's cabinet: made by the system's own cabinet.dll (its compression interface, MSZIP),
// every file it reads and writes kept in memory, so nothing is written but the archive itself.
#include "platform/Cabinet.h"

namespace pontix::platform::win32 {

class Win32Cabinet final : public Cabinet {
public:
    std::optional<std::string> pack(const std::vector<CabinetFile>& files) override;
};

}  // namespace pontix::platform::win32

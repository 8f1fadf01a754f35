#pragma once
// A cabinet archive (.cab), the kind Windows opens with a double click as a folder.
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace pontix::platform {

struct CabinetFile {
    std::string name;  // its name inside, "Rapporti\\x.dmp" for one in a folder
    std::string bytes;
    Clock::LocalTime written{};  // the time the archive gives it
};

class Cabinet {
public:
    virtual ~Cabinet() = default;
    // One cabinet holding the files, compressed; nothing when it could not be made.
    virtual std::optional<std::string> pack(const std::vector<CabinetFile>& files) = 0;
};

}  // namespace pontix::platform

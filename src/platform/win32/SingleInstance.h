#pragma once
// One copy of the program per program folder: two copies would share the working folders and
// deliver the same job twice. A named mutex per folder; it goes when the process goes.
#include <string>

#include "platform/win32/Owned.h"

namespace pontix::platform::win32 {

class SingleInstance {
public:
    explicit SingleInstance(const std::string& programFolder);
    // False when another copy already runs from the same folder.
    bool first() const { return first_; }

private:
    OwnedHandle mutex_;
    bool first_ = true;
};

std::string programFolderOfThisProcess();

}  // namespace pontix::platform::win32

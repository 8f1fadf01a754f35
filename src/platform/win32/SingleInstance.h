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

// The folder's key ("Pontix-" and 16 hexadecimal digits): what names its single-instance mutex,
// and its guardian's mutex and window, so that they all go by the one identity of the folder.
std::string singleInstanceKey(const std::string& programFolder);
// Whether some copy of the program holds the folder now (it may be one that is about to end
// because another holds it).
bool folderHeld(const std::string& programFolder);

std::string programFolderOfThisProcess();

}  // namespace pontix::platform::win32

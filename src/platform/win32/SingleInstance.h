#pragma once
// One copy of the program per program folder: two copies would share the working folders and
// deliver the same job twice, or take each other's jobs. A named mutex per folder, named by the
// folder's identity rather than by the text of its path, so the same folder reached through a
// link or a drive letter mapped onto it is the same folder; it goes when the process goes.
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

// The folder's key: what names its single-instance mutex (and whatever else of the program's own
// goes by the folder), "Pontix-" and letters and digits. It tells a folder from every other
// however its path is written (letter case, a trailing "\", a symbolic link, a drive letter
// mapped onto it): the volume and the file id of the folder itself; where the file system tells
// neither, the folder's final path as the system resolves it; only where the folder cannot be
// opened at all, the path as written.
std::string singleInstanceKey(const std::string& programFolder);

// Whether some copy of the program holds the folder now (it may be one that is about to end
// because another holds it).
bool folderHeld(const std::string& programFolder);

std::string programFolderOfThisProcess();

}  // namespace pontix::platform::win32

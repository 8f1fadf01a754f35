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

// What tells a folder from every other however its path is written (letter case, a trailing
// "\", a symbolic link, a drive letter mapped onto it): the volume and the file id of the folder
// itself; where the file system tells neither, the folder's final path as the system resolves
// it; only where the folder cannot be opened at all, the path as written. Letters and digits
// only, fit for naming the program's own system objects of that folder.
std::string folderKey(const std::string& folder);

// Some copy of the program runs from this folder now.
bool someCopyHolds(const std::string& programFolder);

std::string programFolderOfThisProcess();

}  // namespace pontix::platform::win32

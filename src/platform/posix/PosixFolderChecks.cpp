// What a check of the set-up asks of the file system: a folder's rights, its disk's free space
// and a file's age. Nothing here writes.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <ctime>

#include "platform/posix/PosixFiles.h"

namespace pontix::platform::posix {

// Making and removing a file in a folder takes the right to write it and to pass through it.
FolderAccess PosixFiles::folderAccess(const std::string& folder) {
    if (!folderExists(folder)) return FolderAccess::Missing;
    return ::access(nativePath(folder).c_str(), W_OK | X_OK) == 0 ? FolderAccess::Writable : FolderAccess::ReadOnly;
}

std::optional<std::uint64_t> PosixFiles::freeBytes(const std::string& folder) {
    struct statvfs disk {};
    if (::statvfs(nativePath(folder).c_str(), &disk) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
}

std::optional<std::int64_t> PosixFiles::secondsSinceWritten(const std::string& path) {
    struct stat info {};
    if (::stat(nativePath(path).c_str(), &info) != 0) return std::nullopt;
    const std::time_t now = std::time(nullptr);
    return now <= info.st_mtime ? 0 : static_cast<std::int64_t>(now - info.st_mtime);
}

}  // namespace pontix::platform::posix

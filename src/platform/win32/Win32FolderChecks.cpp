// What a check of the set-up asks of the file system: a folder's rights, its disk's free space
// and a file's age. Nothing here writes.
#include "platform/win32/Owned.h"
#include "platform/win32/Win32Files.h"

namespace pontix::platform::win32 {

namespace {

std::uint64_t fromFileTime(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

constexpr std::uint64_t kFileTimeUnitsPerSecond = 10000000;

}  // namespace

// The folder is opened asking for the rights a job's files need there (to put a file in it, to
// take one away), which the system grants or refuses by the folder's rights; the handle shares
// everything and is closed at once.
FolderAccess Win32Files::folderAccess(const std::string& folder) {
    if (!folderExists(folder)) return FolderAccess::Missing;
    const OwnedFile handle(::CreateFileW(systemPath(folder).c_str(), FILE_ADD_FILE | FILE_DELETE_CHILD,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (handle.valid()) return FolderAccess::Writable;
    const DWORD error = ::GetLastError();
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ? FolderAccess::ReadOnly
                                                                        : FolderAccess::Writable;
}

std::optional<std::uint64_t> Win32Files::freeBytes(const std::string& folder) {
    std::wstring path = systemPath(folder);
    if (path.empty() || path.back() != L'\\') path += L'\\';
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExW(path.c_str(), &available, nullptr, nullptr)) return std::nullopt;
    return available.QuadPart;
}

std::optional<std::int64_t> Win32Files::secondsSinceWritten(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(systemPath(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const std::uint64_t written = fromFileTime(data.ftLastWriteTime), current = fromFileTime(now);
    return current <= written ? 0 : static_cast<std::int64_t>((current - written) / kFileTimeUnitsPerSecond);
}

}  // namespace pontix::platform::win32

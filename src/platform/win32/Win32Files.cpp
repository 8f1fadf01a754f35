#include "platform/win32/Win32Files.h"

#include "platform/win32/Owned.h"
#include "platform/win32/SystemError.h"

#include <algorithm>

namespace pontix::platform::win32 {

namespace {

constexpr DWORD kNotOrdinary = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

DWORD attributesOf(const std::string& path) { return ::GetFileAttributesA(path.c_str()); }

bool writeAll(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

// Opened as a read opens it, so a file its writer holds has no stamp either.
OwnedFile openForReading(const std::string& path) {
    return OwnedFile(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::uint64_t wide(DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; }

// FAT keeps write times in steps of two seconds: a file last written more than this long ago
// (in 100 ns units) shows every further change.
constexpr std::uint64_t kSettled = 30'000'000;

std::optional<FileStamp> settledStamp(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const std::uint64_t written = wide(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
    const std::uint64_t created = wide(info.ftCreationTime.dwHighDateTime, info.ftCreationTime.dwLowDateTime);
    if (wide(now.dwHighDateTime, now.dwLowDateTime) < written + kSettled) return std::nullopt;
    return FileStamp{info.dwVolumeSerialNumber, wide(info.nFileIndexHigh, info.nFileIndexLow),
                     wide(info.nFileSizeHigh, info.nFileSizeLow), written, created};
}

}  // namespace

std::vector<std::string> Win32Files::listFiles(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data{};
    OwnedFind find(::FindFirstFileA((folder + "\\*.*").c_str(), &data));
    if (!find.valid()) return names;
    do {
        if ((data.dwFileAttributes & kNotOrdinary) == 0) names.emplace_back(data.cFileName);
    } while (::FindNextFileA(find.get(), &data));
    return names;
}

std::vector<std::string> Win32Files::listFolders(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data{};
    OwnedFind find(::FindFirstFileA((folder + "\\*.*").c_str(), &data));
    if (!find.valid()) return names;
    do {
        const std::string name = data.cFileName;
        const bool folderOnly = (data.dwFileAttributes & kNotOrdinary) == FILE_ATTRIBUTE_DIRECTORY;
        if (folderOnly && name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileA(find.get(), &data));
    return names;
}

bool Win32Files::fileExists(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotOrdinary) == 0;
}

bool Win32Files::folderExists(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32Files::entryExists(const std::string& path) {
    return attributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

bool Win32Files::createFolder(const std::string& path) {
    return ::CreateDirectoryA(path.c_str(), nullptr) != 0;
}

bool Win32Files::rename(const std::string& from, const std::string& to) {
    return ::MoveFileA(from.c_str(), to.c_str()) != 0;
}

bool Win32Files::copy(const std::string& from, const std::string& to) {
    return ::CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

bool Win32Files::remove(const std::string& path) { return ::DeleteFileA(path.c_str()) != 0; }

std::optional<std::string> Win32Files::readAll(const std::string& path) {
    StampedBytes read;
    if (!readStamped(path, read)) return std::nullopt;
    return std::move(read.bytes);
}

std::optional<FileStamp> Win32Files::stampOf(const std::string& path) {
    const OwnedFile file = openForReading(path);
    if (!file.valid()) return std::nullopt;
    return settledStamp(file.get());
}

bool Win32Files::readStamped(const std::string& path, StampedBytes& read) {
    const OwnedFile file = openForReading(path);
    if (!file.valid()) return false;
    read.stamp = settledStamp(file.get());
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return false;
    // Read straight into the text, sized from the file; a file that grows meanwhile is read on.
    std::string& bytes = read.bytes;
    bytes.resize(static_cast<std::size_t>(size.QuadPart) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const DWORD room = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 1u << 30));
        DWORD count = 0;
        if (!::ReadFile(file.get(), bytes.data() + filled, room, &count, nullptr)) return false;
        if (count == 0) break;
        filled += count;
    }
    bytes.resize(filled);
    return true;
}

// The new contents go to a file beside the old one, which then takes its place in one step.
bool Win32Files::replaceContents(const std::string& path, const std::string& bytes) {
    const DWORD attributes = attributesOf(path);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        return false;
    const std::string temporary = path + kTemporarySuffix;
    {
        OwnedFile file(::CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return false;
        if (!writeAll(file.get(), bytes) || !::FlushFileBuffers(file.get())) {
            file.reset();
            ::DeleteFileA(temporary.c_str());
            return false;
        }
    }
    if (!::MoveFileExA(temporary.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}

bool Win32Files::removeFolder(const std::string& path) { return ::RemoveDirectoryA(path.c_str()) != 0; }

// Another program (a second copy in another program folder) may be appending to the same log
// at that moment: with append-only access every write lands whole at the end, so the file is
// shared for writing rather than a line lost to a sharing violation.
bool Win32Files::append(const std::string& path, const std::string& bytes) {
    appendFailure_.clear();
    OwnedFile file(::CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid() && writeAll(file.get(), bytes)) return true;
    appendFailure_ = writeErrorText(::GetLastError());
    return false;
}

}  // namespace pontix::platform::win32

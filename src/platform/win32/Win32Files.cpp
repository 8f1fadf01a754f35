#include "platform/win32/Win32Files.h"

#include "platform/NameForm.h"
#include "platform/win32/Owned.h"
#include "platform/win32/SystemError.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace pontix::platform::win32 {

namespace {

constexpr DWORD kNotOrdinary = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Paths and names are the system's text, bytes in the code page; the file system is asked in
// UTF-16 (fromCodePage, below), so that a name the code page cannot hold (written in the
// listing's escaped form) and a path past 260 characters are reached like any other.
std::string toCodePage(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(length, 0)), '\0');
    if (length > 0) ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

// The name a text stands for: its code-page runs converted, its escaped units as they are.
std::wstring wideOf(const std::string& text) {
    std::wstring wide;
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto unit = escapedUnitAt(text, i);
        if (!unit) {
            ++i;
            continue;
        }
        wide += fromCodePage(std::string_view(text).substr(run, i - run));
        wide += static_cast<wchar_t>(*unit);
        i += kEscapedUnitLength;
        run = i;
    }
    return wide + fromCodePage(std::string_view(text).substr(run));
}

bool convertsExactly(std::wstring_view wide, const std::string& bytes) { return fromCodePage(bytes) == wide; }

// A listed name as the system's text: in the code page when it goes there and back unchanged
// (a best fit such as "a" for "α" does not), else with the units the code page lacks escaped.
std::string listedName(std::wstring_view name) {
    std::string whole = toCodePage(name);
    if (convertsExactly(name, whole)) return whole;
    std::string listed;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::wstring_view unit = name.substr(i, 1);
        const bool surrogate = unit[0] >= 0xD800 && unit[0] <= 0xDFFF;
        const std::string bytes = surrogate ? std::string() : toCodePage(unit);
        listed += !surrogate && convertsExactly(unit, bytes) ? bytes : escapedUnit(static_cast<char16_t>(unit[0]));
    }
    return listed;
}

// Characters no Windows path may hold in a name; a share or a Unix file system can still list
// them (":" and "?" in a name written from a Mac or Linux).
bool refusedInAName(std::wstring_view name) {
    return std::any_of(name.begin(), name.end(), [](wchar_t c) {
        return c < 0x20 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos;
    });
}

// How the listing names an entry: by its short name when its own cannot be given in a path, so
// it is reached all the same (a job moved so bears its short name in the inbox).
std::string reachableName(const WIN32_FIND_DATAW& data) {
    const std::wstring_view name = data.cFileName;
    if (refusedInAName(name) && data.cAlternateFileName[0] != L'\0') return listedName(data.cAlternateFileName);
    return listedName(name);
}

bool isDriveAbsolute(const std::wstring& path) {
    return path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
           path[1] == L':' && path[2] == L'\\';
}

// "\\?\C:\a\b" and "\\?\UNC\server\share\b": no length limit, and no name rewritten by the
// system. The steps it then leaves alone are taken here: "/" is "\", repeated separators are
// one, "." and ".." are resolved; a relative path is completed as the system completes it.
std::wstring longForm(std::wstring path) {
    std::replace(path.begin(), path.end(), L'/', L'\\');
    if (path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0) return path;
    std::wstring root;
    std::size_t start = 0;
    std::size_t kept = 0;  // components ".." may not climb above: a share's server and name
    if (path.rfind(L"\\\\", 0) == 0) {
        root = L"\\\\?\\UNC\\";
        start = 2;
        kept = 2;
    } else if (isDriveAbsolute(path)) {
        root = L"\\\\?\\" + path.substr(0, 3);
        start = 3;
    } else {
        const DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
        if (length == 0) return path;
        std::wstring full(length, L'\0');
        full.resize(::GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
        if (full.rfind(L"\\\\", 0) != 0 && !isDriveAbsolute(full)) return path;
        return longForm(std::move(full));
    }
    std::vector<std::wstring_view> parts;
    const std::wstring_view rest = std::wstring_view(path).substr(start);
    for (std::size_t at = 0; at <= rest.size();) {
        const std::size_t end = std::min(rest.find(L'\\', at), rest.size());
        const std::wstring_view part = rest.substr(at, end - at);
        if (part == L"..") {
            if (parts.size() > kept) parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::wstring joined = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += L'\\';
        joined += parts[i];
    }
    return joined;
}

std::wstring longPath(const std::string& path) { return longForm(wideOf(path)); }

std::wstring wideSuffix(const char* ascii) { return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii)); }

std::wstring searchPattern(const std::string& folder) {
    std::wstring pattern = longPath(folder);
    if (pattern.empty() || pattern.back() != L'\\') pattern += L'\\';
    return pattern + L"*";
}

DWORD attributesOf(const std::string& path) { return ::GetFileAttributesW(longPath(path).c_str()); }

bool writeAll(HANDLE file, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(file, data + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

bool writeAll(HANDLE file, const std::string& bytes) { return writeAll(file, bytes.data(), bytes.size()); }

bool copyAll(HANDLE from, HANDLE to) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        DWORD count = 0;
        if (!::ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr)) return false;
        if (count == 0) return true;
        if (!writeAll(to, buffer.data(), count)) return false;
    }
}

// Opened as a read opens it, so a file its writer holds has no stamp either.
OwnedFile openForReading(const std::string& path) {
    return OwnedFile(::CreateFileW(longPath(path).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The names in a folder whose attributes pass, in the file system's order.
template <typename Keep>
std::vector<std::string> namesIn(const std::string& folder, Keep keep) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data{};
    OwnedFind find(::FindFirstFileW(searchPattern(folder).c_str(), &data));
    if (!find.valid()) return names;
    do {
        const std::wstring_view name = data.cFileName;
        if (name != L"." && name != L".." && keep(data.dwFileAttributes)) names.push_back(reachableName(data));
    } while (::FindNextFileW(find.get(), &data));
    return names;
}

std::uint64_t wide(DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; }

// Which file the handle holds and how it is now (see `Files::identityOf`); nothing for a folder.
std::optional<FileStamp> identityOfHandle(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return FileStamp{info.dwVolumeSerialNumber, wide(info.nFileIndexHigh, info.nFileIndexLow),
                     wide(info.nFileSizeHigh, info.nFileSizeLow),
                     wide(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime), 0};
}

bool disposeOf(HANDLE file) {
    FILE_DISPOSITION_INFO dispose{};
    dispose.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose) != 0;
}

// A read-only file is deleted as `remove` deletes it: made writable first, and left as it was
// when it still cannot go. Through the handle, so it is the same file throughout.
bool disposeOfReadOnly(HANDLE file) {
    FILE_BASIC_INFO info{};
    if (!::GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info) ||
        (info.FileAttributes & FILE_ATTRIBUTE_READONLY) == 0)
        return false;
    const DWORD attributes = info.FileAttributes;
    FILE_BASIC_INFO writable{};  // zero times: left as they are
    writable.FileAttributes = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (writable.FileAttributes == 0) writable.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(file, FileBasicInfo, &writable, sizeof writable)) return false;
    if (disposeOf(file)) return true;
    writable.FileAttributes = attributes;
    ::SetFileInformationByHandle(file, FileBasicInfo, &writable, sizeof writable);
    return false;
}

// FAT keeps write times in steps of two seconds: a file last written or changed more than this
// long ago (in 100 ns units) shows every further change.
constexpr std::uint64_t kSettled = 30'000'000;

// The file's size, its write time and its change time, which every write, rename or change of its
// times moves: a file put in its place by a rename shows as another. Which file it is (its
// volume and number) is left out: asking for the volume costs a round trip to the volume's
// driver under Wine, at every look, and the change time already tells a new file at that name.
std::optional<FileStamp> settledStamp(HANDLE file) {
    FILE_BASIC_INFO info{};
    LARGE_INTEGER size{};
    if (!::GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info) ||
        (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !::GetFileSizeEx(file, &size))
        return std::nullopt;
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const auto written = static_cast<std::uint64_t>(info.LastWriteTime.QuadPart);
    const auto changed = static_cast<std::uint64_t>(info.ChangeTime.QuadPart);
    if (wide(now.dwHighDateTime, now.dwLowDateTime) < std::max(written, changed) + kSettled) return std::nullopt;
    return FileStamp{0, 0, static_cast<std::uint64_t>(size.QuadPart), written, changed};
}

}  // namespace

std::vector<std::string> Win32Files::listFiles(const std::string& folder) {
    return namesIn(folder, [](DWORD attributes) { return (attributes & kNotOrdinary) == 0; });
}

std::vector<std::string> Win32Files::listFolders(const std::string& folder) {
    return namesIn(folder, [](DWORD attributes) { return (attributes & kNotOrdinary) == FILE_ATTRIBUTE_DIRECTORY; });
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
    return ::CreateDirectoryW(longPath(path).c_str(), nullptr) != 0;
}

bool Win32Files::rename(const std::string& from, const std::string& to) {
    return ::MoveFileW(longPath(from).c_str(), longPath(to).c_str()) != 0;
}

// Opened for delete and shared with nobody, which the system refuses while any other handle to
// the file is open, whatever sharing that handle allows: a writer that shares reading, writing
// and deleting would let a plain rename through in the middle of its writing. Renamed through
// that same handle, so no writer can open the file between the test and the move.
std::wstring fromCodePage(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    if (length > 0) ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
    return wide;
}

std::wstring systemPath(const std::string& path) { return longPath(path); }

std::string nameAsListed(std::wstring_view name) { return listedName(name); }

bool Win32Files::takeClosed(const std::string& from, const std::string& to) {
    const OwnedFile file(::CreateFileW(longPath(from).c_str(), DELETE | SYNCHRONIZE, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    const std::wstring target = longPath(to);
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    const std::size_t nameAt = offsetof(FILE_RENAME_INFO, FileName);
    std::vector<unsigned char> buffer(nameAt + nameBytes + sizeof(wchar_t), 0);
    auto* info = new (buffer.data()) FILE_RENAME_INFO{};
    info->RootDirectory = nullptr;  // never replaces: the record is zeroed
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(buffer.data() + nameAt, target.data(), nameBytes);
    return ::SetFileInformationByHandle(file.get(), FileRenameInfo, info, static_cast<DWORD>(buffer.size())) != 0;
}

// Written beside the target under a hidden name and renamed into place once whole: a driver
// that watches the target never sees part of a job (a full disk stops the copy halfway), and a
// copy that fails leaves nothing behind. One left by a crash is hidden and bears the temporary
// suffix, so neither a device nor the program takes it for a job; the next copy to the same
// target writes over it. The copy is an ordinary file whatever the source's attributes, so a
// read-only job does not make a driver's input read-only.
bool Win32Files::copy(const std::string& from, const std::string& to) {
    const std::wstring target = longPath(to);
    const std::wstring temporary = target + wideSuffix(kTemporarySuffix);
    {
        // Shared for reading only: a file its writer still has open is not copied half written.
        const OwnedFile in(::CreateFileW(longPath(from).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!in.valid()) return false;
        OwnedFile out(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (!out.valid()) return false;
        if (!copyAll(in.get(), out.get()) || !::FlushFileBuffers(out.get())) {
            out.reset();
            ::DeleteFileW(temporary.c_str());
            return false;
        }
    }
    if (!::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL) ||
        !::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

// A read-only file is deleted too, its attribute cleared first: a job Gestaro wrote read-only
// would otherwise stay behind once handed over. Put back when the delete still fails.
bool Win32Files::remove(const std::string& path) {
    const std::wstring file = longPath(path);
    if (::DeleteFileW(file.c_str())) return true;
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        (attributes & FILE_ATTRIBUTE_READONLY) == 0)
        return false;
    const DWORD writable = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (!::SetFileAttributesW(file.c_str(), writable == 0 ? FILE_ATTRIBUTE_NORMAL : writable)) return false;
    if (::DeleteFileW(file.c_str())) return true;
    ::SetFileAttributesW(file.c_str(), attributes);
    return false;
}

namespace {

// How long a file found empty just after it was written is read again: its writer empties it
// and writes it again in two calls, so it stays empty only while that writer is held up.
constexpr DWORD kEmptiedForAtMostMs = 200;

// Once, as the file is now.
bool readStampedOnce(const std::string& path, StampedBytes& read) {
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

}  // namespace

std::optional<std::string> Win32Files::readAll(const std::string& path) {
    StampedBytes read;
    if (!readStampedOnce(path, read)) return std::nullopt;
    return std::move(read.bytes);
}

std::optional<FileStamp> Win32Files::stampOf(const std::string& path) {
    const OwnedFile file = openForReading(path);
    if (!file.valid()) return std::nullopt;
    return settledStamp(file.get());
}

// Opened for its attributes alone, which no sharing a writer chose refuses.
std::optional<FileStamp> Win32Files::identityOf(const std::string& path) {
    const OwnedFile file(::CreateFileW(longPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return std::nullopt;
    return identityOfHandle(file.get());
}

// A file emptied by a writer that is about to write it again has no settled stamp: it was
// written a moment ago. A file that stays empty is taken as empty.
bool Win32Files::readStamped(const std::string& path, StampedBytes& read) {
    const ULONGLONG giveUp = ::GetTickCount64() + kEmptiedForAtMostMs;
    for (;;) {
        if (!readStampedOnce(path, read)) return false;
        if (!read.bytes.empty() || read.stamp || ::GetTickCount64() >= giveUp) return true;
        ::Sleep(1);
    }
}

std::optional<std::uint64_t> Win32Files::readPart(const std::string& path, std::uint64_t offset, std::size_t length,
                                                  std::string& into) {
    into.clear();
    const OwnedFile file = openForReading(path);
    LARGE_INTEGER size{};
    if (!file.valid() || !::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return std::nullopt;
    const auto total = static_cast<std::uint64_t>(size.QuadPart);
    if (offset >= total || length == 0) return total;
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN)) return std::nullopt;
    into.resize(static_cast<std::size_t>(std::min<std::uint64_t>(length, total - offset)));
    std::size_t filled = 0;
    while (filled < into.size()) {
        const DWORD room = static_cast<DWORD>(std::min<std::size_t>(into.size() - filled, 1u << 30));
        DWORD count = 0;
        if (!::ReadFile(file.get(), into.data() + filled, room, &count, nullptr)) return std::nullopt;
        if (count == 0) break;
        filled += count;
    }
    into.resize(filled);
    return total;
}

// The new contents go to a file beside the old one, which then takes its place in one step.
bool Win32Files::replaceContents(const std::string& path, const std::string& bytes) {
    const std::wstring target = longPath(path);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        return false;
    const std::wstring temporary = target + wideSuffix(kTemporarySuffix);
    {
        OwnedFile file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return false;
        if (!writeAll(file.get(), bytes) || !::FlushFileBuffers(file.get())) {
            file.reset();
            ::DeleteFileW(temporary.c_str());
            return false;
        }
    }
    if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

// Opened for delete with the sharing `remove` asks for, then asked which file it is: what goes
// is the file the handle holds, so a file put in the name's place meanwhile never goes instead.
bool Win32Files::removeIfSame(const std::string& path, const FileStamp& identity) {
    const OwnedFile file(::CreateFileW(longPath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid()) return !entryExists(path);
    const std::optional<FileStamp> there = identityOfHandle(file.get());
    if (!there) return false;
    return !sameFile(*there, identity) || disposeOf(file.get()) || disposeOfReadOnly(file.get());
}

bool Win32Files::removeFolder(const std::string& path) { return ::RemoveDirectoryW(longPath(path).c_str()) != 0; }

// Another program (a second copy in another program folder) may be appending to the same log
// at that moment: with append-only access every write lands whole at the end, so the file is
// shared for writing rather than a line lost to a sharing violation.
bool Win32Files::append(const std::string& path, const std::string& bytes) {
    appendFailure_.clear();
    OwnedFile file(::CreateFileW(longPath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid() && writeAll(file.get(), bytes)) return true;
    appendFailure_ = writeErrorText(::GetLastError());
    return false;
}

}  // namespace pontix::platform::win32

#include "platform/win32/Win32FolderWatch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/win32/Owned.h"
#include "platform/win32/Win32Files.h"

namespace pontix::platform::win32 {

namespace {

// A file made, renamed, deleted or written; a folder's own attributes or a reader's access
// tell nothing.
constexpr DWORD kWhatChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;
// Room for many names at once; more than that is told as "anything may have changed".
constexpr DWORD kBufferBytes = 16 * 1024;
constexpr std::size_t kMostWatches = MAXIMUM_WAIT_OBJECTS - 1;

bool sameFolder(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
               return fold(x) == fold(y);
           });
}

// A network folder's notifications depend on the server, and may never come: it is left to the
// fallback looks.
bool onTheNetwork(const std::wstring& path) {
    std::wstring plain = path;
    if (plain.rfind(L"\\\\?\\UNC\\", 0) == 0 || (plain.rfind(L"\\\\", 0) == 0 && plain.rfind(L"\\\\?\\", 0) != 0))
        return true;
    if (plain.rfind(L"\\\\?\\", 0) == 0) plain.erase(0, 4);
    if (plain.size() < 2 || plain[1] != L':') return false;
    const std::wstring root = plain.substr(0, 2) + L"\\";
    return ::GetDriveTypeW(root.c_str()) == DRIVE_REMOTE;
}

// What a name's change means: gone from the folder (deleted, renamed away) is nothing to look at.
bool appeared(DWORD action) { return action != FILE_ACTION_REMOVED && action != FILE_ACTION_RENAMED_OLD_NAME; }

// Which folder a handle holds: its volume and its number there.
struct Identity {
    DWORD volume = 0;
    DWORD high = 0;
    DWORD low = 0;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identityOf(HANDLE directory) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(directory, &info) == 0) return std::nullopt;
    return Identity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// A folder deleted while it is watched is not always told (Wine lets a folder go while a handle
// is open on it): the name must still lead to the folder the watch holds.
bool stillThere(const Identity& held, const std::wstring& path) {
    const OwnedFile now(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return now.valid() && identityOf(now.get()) == held;
}

}  // namespace

struct Win32FolderWatch::Watched {
    std::string folder;
    OwnedFile directory;
    // Taken once, when the watch is made: asking for a volume is a round trip to its driver
    // under Wine.
    Identity identity;
    bool madeSure = false;  // found to hold its folder since the last `changes`
    OwnedHandle event;
    OVERLAPPED pending{};
    // DWORD-aligned, as the notification records are.
    std::vector<DWORD> buffer = std::vector<DWORD>(kBufferBytes / sizeof(DWORD));

    bool read() {
        ::ResetEvent(event.get());
        pending = OVERLAPPED{};
        pending.hEvent = event.get();
        return ::ReadDirectoryChangesW(directory.get(), buffer.data(), kBufferBytes, FALSE, kWhatChanges, nullptr,
                                       &pending, nullptr) != 0;
    }
    ~Watched() {
        if (!directory.valid()) return;
        // The pending read must end before its buffer and event go.
        ::CancelIoEx(directory.get(), &pending);
        DWORD ignored = 0;
        ::GetOverlappedResult(directory.get(), &pending, &ignored, TRUE);
    }
};

Win32FolderWatch::Win32FolderWatch() = default;
Win32FolderWatch::~Win32FolderWatch() = default;

bool Win32FolderWatch::watch(const std::string& folder) {
    const auto found = std::find_if(watched_.begin(), watched_.end(), [&](const auto& w) { return sameFolder(w->folder, folder); });
    if (found != watched_.end()) {
        Watched& w = **found;
        // The looks of one turn ask within moments of each other: the first answer stands for all.
        if (w.madeSure) return true;
        w.madeSure = stillThere(w.identity, systemPath(folder));
        if (w.madeSure) return true;
        watched_.erase(found);
        refreshHandles();
        remade_.push_back({folder, {}, true});
    }
    const std::wstring path = systemPath(folder);
    if (path.empty() || watched_.size() >= kMostWatches || onTheNetwork(path)) return false;
    auto w = std::make_unique<Watched>();
    w->folder = folder;
    w->directory.reset(::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
    if (!w->directory.valid()) return false;
    const std::optional<Identity> identity = identityOf(w->directory.get());
    if (!identity) {
        w->directory.reset();  // no read is pending on it
        return false;
    }
    w->identity = *identity;
    w->event.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!w->event.valid() || !w->read()) {
        w->directory.reset();
        return false;
    }
    watched_.push_back(std::move(w));
    refreshHandles();
    return true;
}

void Win32FolderWatch::unwatch(const std::string& folder) {
    std::erase_if(watched_, [&](const auto& w) { return sameFolder(w->folder, folder); });
    refreshHandles();
}

std::vector<FolderWatch::Change> Win32FolderWatch::changes() {
    std::vector<Change> seen = std::exchange(remade_, {});
    for (auto& w : watched_) w->madeSure = false;
    // One question for all the watches; each is asked only when one of them has something.
    if (handles_.empty() ||
        ::WaitForMultipleObjects(static_cast<DWORD>(handles_.size()), handles_.data(), FALSE, 0) == WAIT_TIMEOUT)
        return seen;
    bool ended = false;
    for (auto& w : watched_) {
        if (::WaitForSingleObject(w->event.get(), 0) != WAIT_OBJECT_0) continue;
        DWORD bytes = 0;
        const bool done = ::GetOverlappedResult(w->directory.get(), &w->pending, &bytes, FALSE) != 0;
        // More than the buffer held: the system kept no names.
        const bool lostCount = done ? bytes == 0 : ::GetLastError() == ERROR_NOTIFY_ENUM_DIR;
        if (lostCount) seen.push_back({w->folder, {}});
        const auto* at = reinterpret_cast<const unsigned char*>(w->buffer.data());
        // A record is its header and its name, which may be shorter than the struct's own size
        // (a name of one letter): only what the system wrote is read.
        constexpr DWORD kHeader = offsetof(FILE_NOTIFY_INFORMATION, FileName);
        for (DWORD offset = 0; done && bytes > 0 && offset + kHeader <= bytes;) {
            FILE_NOTIFY_INFORMATION record{};
            std::memcpy(&record, at + offset, kHeader);
            if (kHeader + record.FileNameLength > bytes - offset) break;
            const auto* name = reinterpret_cast<const wchar_t*>(at + offset + kHeader);
            if (appeared(record.Action))
                seen.push_back({w->folder, nameAsListed(std::wstring_view(name, record.FileNameLength / sizeof(wchar_t)))});
            if (record.NextEntryOffset == 0) break;
            offset += record.NextEntryOffset;
        }
        if (!(done || lostCount) || !w->read()) {
            // The folder went, or its watch broke: told once, then left to the fallback.
            seen.push_back({w->folder, {}, true});
            w->directory.reset();
            ended = true;
        }
    }
    if (ended) {
        std::erase_if(watched_, [](const auto& w) { return !w->directory.valid(); });
        refreshHandles();
    }
    return seen;
}

void Win32FolderWatch::refreshHandles() {
    handles_.clear();
    for (const auto& w : watched_) handles_.push_back(w->event.get());
}

}  // namespace pontix::platform::win32

#include "platform/win32/Win32FolderWatch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/AsciiCase.h"
#include "platform/win32/Owned.h"
#include "platform/win32/Win32Files.h"

namespace pontix::platform::win32 {

namespace {

// A file made, renamed, deleted or written; a folder's own attributes or a reader's access
// tell nothing. And the folders made, deleted or renamed in it, for the watched folders it holds.
constexpr DWORD kWhatChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE |
                               FILE_NOTIFY_CHANGE_DIR_NAME;
// A folder watched only because it holds a watched one tells of nothing else.
constexpr DWORD kFoldersOnly = FILE_NOTIFY_CHANGE_DIR_NAME;
// Room for many names at once; more than that is told as "anything may have changed".
constexpr DWORD kBufferBytes = 16 * 1024;
constexpr std::size_t kMostWatches = MAXIMUM_WAIT_OBJECTS - 1;

bool sameFolder(const std::string& a, const std::string& b) { return equalsIgnoringCase(a, b); }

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

// The folder that holds a folder: "C:\a\b" is in "C:\a", "C:\a" in "C:\"; a drive root or a
// bare name in none.
std::string parentOf(const std::string& folder) {
    const std::size_t slash = folder.find_last_of('\\');
    if (slash == std::string::npos || slash == 0 || slash + 1 == folder.size()) return {};
    if (slash == 2 && folder[1] == ':') return folder.substr(0, 3);
    return folder.substr(0, slash);
}

std::string pathIn(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

bool isFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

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

// A folder deleted while it is watched is not always told (under Wine a folder removed from
// outside Wine goes at once, its watch's handle open or not): the name must still lead to the
// folder the watch holds.
bool stillThere(const Identity& held, const std::wstring& path) {
    const OwnedFile now(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return now.valid() && identityOf(now.get()) == held;
}

}  // namespace

struct Win32FolderWatch::Watched {
    std::string folder;
    bool asked = false;  // asked for; otherwise it only tells of the folders in it
    DWORD filter = kWhatChanges;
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
        return ::ReadDirectoryChangesW(directory.get(), buffer.data(), kBufferBytes, FALSE, filter, nullptr, &pending,
                                       nullptr) != 0;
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

Win32FolderWatch::Watched* Win32FolderWatch::find(const std::string& folder) const {
    const auto found = std::find_if(watched_.begin(), watched_.end(), [&](const auto& w) { return sameFolder(w->folder, folder); });
    return found == watched_.end() ? nullptr : found->get();
}

// A watch with its read pending; nothing when the folder cannot be watched.
std::unique_ptr<Win32FolderWatch::Watched> Win32FolderWatch::open(const std::string& folder, bool asked) const {
    const std::wstring path = systemPath(folder);
    if (path.empty() || watched_.size() >= kMostWatches || onTheNetwork(path)) return nullptr;
    auto w = std::make_unique<Watched>();
    w->folder = folder;
    w->asked = asked;
    w->filter = asked ? kWhatChanges : kFoldersOnly;
    w->directory.reset(::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
    if (!w->directory.valid()) return nullptr;
    const std::optional<Identity> identity = identityOf(w->directory.get());
    if (!identity) {
        w->directory.reset();  // no read is pending on it
        return nullptr;
    }
    w->identity = *identity;
    w->event.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!w->event.valid() || !w->read()) {
        w->directory.reset();
        return nullptr;
    }
    return w;
}

bool Win32FolderWatch::watch(const std::string& folder) {
    if (Watched* w = find(folder)) {
        if (w->asked) {
            // The looks of one turn ask within moments of each other: the first answer stands for all.
            if (w->madeSure) return true;
            w->madeSure = stillThere(w->identity, systemPath(folder));
            if (w->madeSure) return true;
            remade_.push_back({folder, {}, true});
        }
        // A folder watched for the folders in it only is watched afresh for its files too: a
        // handle keeps what it was first asked to tell (Wine's does).
        std::erase_if(watched_, [&](const auto& held) { return held.get() == w; });
        refreshHandles();
    }
    std::unique_ptr<Watched> w = open(folder, true);
    if (!w) {
        const std::wstring path = systemPath(folder);
        if (!path.empty() && !onTheNetwork(path) && !isFolder(path) &&
            std::none_of(missing_.begin(), missing_.end(), [&](const std::string& m) { return sameFolder(m, folder); }))
            missing_.push_back(folder);
        guardParentOf(folder);
        return false;
    }
    std::erase_if(missing_, [&](const std::string& m) { return sameFolder(m, folder); });
    watched_.push_back(std::move(w));
    guardParentOf(folder);
    refreshHandles();
    return true;
}

void Win32FolderWatch::unwatch(const std::string& folder) {
    std::erase_if(missing_, [&](const std::string& m) { return sameFolder(m, folder); });
    if (Watched* w = find(folder)) w->asked = false;
    dropUnneededGuards();
    refreshHandles();
}

// The folder that holds a watched or missing one is watched too, for the folders in it.
void Win32FolderWatch::guardParentOf(const std::string& folder) {
    const std::string parent = parentOf(folder);
    if (parent.empty() || find(parent) != nullptr) return;
    if (std::unique_ptr<Watched> guard = open(parent, false)) {
        watched_.push_back(std::move(guard));
        refreshHandles();
    }
}

void Win32FolderWatch::dropUnneededGuards() {
    const auto holds = [&](const std::string& parent) {
        return std::any_of(watched_.begin(), watched_.end(),
                           [&](const auto& w) { return w->asked && sameFolder(parentOf(w->folder), parent); }) ||
               std::any_of(missing_.begin(), missing_.end(), [&](const std::string& m) { return sameFolder(parentOf(m), parent); });
    };
    std::erase_if(watched_, [&](const auto& w) { return !w->asked && !holds(w->folder); });
}

std::vector<FolderWatch::Change> Win32FolderWatch::changes() {
    std::vector<Change> seen = takeChanges();
    if (rearmed_) rearmed_();
    return seen;
}

std::vector<FolderWatch::Change> Win32FolderWatch::takeChanges() {
    std::vector<Change> seen = std::exchange(remade_, {});
    for (auto& w : watched_) w->madeSure = false;
    // One question for all the watches; each is asked only when one of them has something.
    if (handles_.empty() ||
        ::WaitForMultipleObjects(static_cast<DWORD>(handles_.size()), handles_.data(), FALSE, 0) == WAIT_TIMEOUT)
        return seen;
    std::vector<std::string> toCheck;  // watched folders named in the folder that holds them
    bool ended = false;
    for (auto& w : watched_) {
        // Its read's own status says whether it ended: asking each watch's event would cost a
        // round trip to the system (to the wineserver under Wine) for every watch at every change.
        if (!HasOverlappedIoCompleted(&w->pending)) continue;
        DWORD bytes = 0;
        const bool done = ::GetOverlappedResult(w->directory.get(), &w->pending, &bytes, FALSE) != 0;
        // More than the buffer held: the system kept no names.
        const bool lostCount = done ? bytes == 0 : ::GetLastError() == ERROR_NOTIFY_ENUM_DIR;
        if (done && bytes > 0) takeRecords(*w, bytes, seen, toCheck);
        if (lostCount) {
            if (w->asked) seen.push_back({w->folder, {}});
            for (const auto& other : watched_)
                if (sameFolder(parentOf(other->folder), w->folder)) toCheck.push_back(other->folder);
            for (const std::string& m : std::vector<std::string>(missing_))
                if (sameFolder(parentOf(m), w->folder)) noteNamed(m, seen, toCheck);
        }
        if (!(done || lostCount) || !w->read()) {
            // The folder went, or its watch broke: told once, then left to the fallback. What it
            // held is looked at too.
            if (w->asked) seen.push_back({w->folder, {}, true});
            for (const auto& other : watched_)
                if (sameFolder(parentOf(other->folder), w->folder)) toCheck.push_back(other->folder);
            w->directory.reset();
            ended = true;
        }
    }
    if (ended) std::erase_if(watched_, [](const auto& w) { return !w->directory.valid(); });
    for (const std::string& folder : toCheck) {
        Watched* w = find(folder);
        if (w != nullptr && w->asked && !stillThere(w->identity, systemPath(folder))) end(folder, seen);
    }
    if (ended || !toCheck.empty()) {
        dropUnneededGuards();
        refreshHandles();
    }
    return seen;
}

// A record is its header and its name, which may be shorter than the struct's own size (a name
// of one letter): only what the system wrote is read.
void Win32FolderWatch::takeRecords(Watched& w, DWORD bytes, std::vector<Change>& seen, std::vector<std::string>& toCheck) {
    const auto* at = reinterpret_cast<const unsigned char*>(w.buffer.data());
    constexpr DWORD kHeader = offsetof(FILE_NOTIFY_INFORMATION, FileName);
    for (DWORD offset = 0; offset + kHeader <= bytes;) {
        FILE_NOTIFY_INFORMATION record{};
        std::memcpy(&record, at + offset, kHeader);
        if (kHeader + record.FileNameLength > bytes - offset) break;
        const auto* name = reinterpret_cast<const wchar_t*>(at + offset + kHeader);
        const std::string listed = nameAsListed(std::wstring_view(name, record.FileNameLength / sizeof(wchar_t)));
        if (w.asked && appeared(record.Action)) seen.push_back({w.folder, listed});
        noteNamed(pathIn(w.folder, listed), seen, toCheck);
        if (record.NextEntryOffset == 0) break;
        offset += record.NextEntryOffset;
    }
}

// A name in a watched folder that is itself a watched folder is looked at; one that was missing
// and is there now is told as changed, to be watched at the next look.
void Win32FolderWatch::noteNamed(const std::string& path, std::vector<Change>& seen, std::vector<std::string>& toCheck) {
    if (Watched* w = find(path); w != nullptr && w->asked) toCheck.push_back(w->folder);
    const auto missing = std::find_if(missing_.begin(), missing_.end(), [&](const std::string& m) { return sameFolder(m, path); });
    if (missing != missing_.end() && isFolder(systemPath(*missing))) {
        seen.push_back({*missing, {}});
        missing_.erase(missing);
    }
}

// A watched folder that is gone: told once, and watched again once it is asked for and there.
void Win32FolderWatch::end(const std::string& folder, std::vector<Change>& seen) {
    std::erase_if(watched_, [&](const auto& w) { return sameFolder(w->folder, folder); });
    seen.push_back({folder, {}, true});
}

void Win32FolderWatch::refreshHandles() {
    ++version_;
    handles_.clear();
    for (const auto& w : watched_) handles_.push_back(w->event.get());
    if (rearmed_) rearmed_();
}

}  // namespace pontix::platform::win32

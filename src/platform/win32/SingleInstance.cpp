// The 128-bit file id is asked for as Windows 8 names it; on Windows 7 that call fails and the
// older one answers, so the program as a whole still needs only Windows 7.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0602
#include "platform/win32/SingleInstance.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pontix::platform::win32 {

namespace {

std::string hex(std::uint64_t value) {
    char text[17];
    wsprintfA(text, "%08lX%08lX", static_cast<unsigned long>(value >> 32),
              static_cast<unsigned long>(value & 0xffffffffUL));
    return text;
}

// The same folder spelt with other letter case or a trailing "\" is the same text.
std::string foldedText(const std::string& path) {
    std::string folded;
    for (const char c : path) folded += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    while (!folded.empty() && folded.back() == '\\') folded.pop_back();
    return folded;
}

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The volume's serial number as the system shows it (its low 32 bits), then the 128-bit file id.
// A 64-bit index is the low half of the 128-bit id, so both calls name a folder alike.
std::string identityKey(std::uint64_t volume, std::uint64_t idHigh, std::uint64_t idLow) {
    std::string key = "I";
    key += hex(volume & 0xffffffffULL);
    key += hex(idHigh);
    key += hex(idLow);
    return key;
}

// A path's text, case and a trailing "\" aside, as a key of the kind `kind`.
std::string pathKey(char kind, const std::string& path) {
    std::string key(1, kind);
    key += hex(fnv1a(foldedText(path)));
    return key;
}

std::optional<std::string> byFileId(HANDLE folder) {
    FILE_ID_INFO info{};
    if (!::GetFileInformationByHandleEx(folder, FileIdInfo, &info, sizeof info)) return std::nullopt;
    std::uint64_t low = 0, high = 0;
    for (int i = 7; i >= 0; --i) low = (low << 8) | info.FileId.Identifier[i];
    for (int i = 15; i >= 8; --i) high = (high << 8) | info.FileId.Identifier[i];
    if (low == 0 && high == 0) return std::nullopt;
    return identityKey(info.VolumeSerialNumber, high, low);
}

// Before Windows 8, and on file systems without 128-bit ids.
std::optional<std::string> byFileIndex(HANDLE folder) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(folder, &info)) return std::nullopt;
    const std::uint64_t index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    if (index == 0) return std::nullopt;
    return identityKey(info.dwVolumeSerialNumber, 0, index);
}

// Links and mapped letters resolved: the path the system itself knows the folder by.
std::optional<std::string> byFinalPath(HANDLE folder) {
    const DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_NT;
    const DWORD needed = ::GetFinalPathNameByHandleA(folder, nullptr, 0, flags);
    if (needed == 0) return std::nullopt;
    std::vector<char> path(needed + 1);
    const DWORD length = ::GetFinalPathNameByHandleA(folder, path.data(), static_cast<DWORD>(path.size()), flags);
    if (length == 0 || length >= path.size()) return std::nullopt;
    return pathKey('P', std::string(path.data(), length));
}

// The folder's identity, or what stands in for it.
std::string keyOfFolder(const std::string& folder) {
    // A program at the root of a drive has "X:" for its folder, which names the drive's current
    // folder when opened: its root is meant.
    const std::string opening = folder.size() == 2 && folder[1] == ':' ? folder + "\\" : folder;
    const OwnedFile opened(::CreateFileA(opening.c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (opened.valid()) {
        if (auto key = byFileId(opened.get())) return *key;
        if (auto key = byFileIndex(opened.get())) return *key;
        if (auto key = byFinalPath(opened.get())) return *key;
    }
    return pathKey('T', folder);
}

std::string mutexNameFor(const std::string& folder) {
    std::string name = "Local\\";
    name += singleInstanceKey(folder);
    return name;
}

}  // namespace

std::string singleInstanceKey(const std::string& programFolder) {
    std::string key = "Pontix-";
    key += keyOfFolder(programFolder);
    return key;
}

SingleInstance::SingleInstance(const std::string& programFolder)
    : mutex_(::CreateMutexA(nullptr, FALSE, mutexNameFor(programFolder).c_str())) {
    first_ = !(mutex_.valid() && ::GetLastError() == ERROR_ALREADY_EXISTS);
}

// Opened only to see that it exists, and closed at once: held, it would keep the folder taken.
bool folderHeld(const std::string& programFolder) {
    const OwnedHandle mutex(::OpenMutexA(SYNCHRONIZE, FALSE, mutexNameFor(programFolder).c_str()));
    return mutex.valid();
}

std::string programFolderOfThisProcess() {
    char path[MAX_PATH * 2] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    const std::size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string{} : folder.substr(0, slash);
}

}  // namespace pontix::platform::win32

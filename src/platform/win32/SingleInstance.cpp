#include "platform/win32/SingleInstance.h"

#include <cstdint>

namespace pontix::platform::win32 {

namespace {

std::string mutexNameFor(const std::string& folder) { return "Local\\" + singleInstanceKey(folder); }

}  // namespace

// The same folder spelt with other letter case or a trailing "\" is the same folder.
std::string singleInstanceKey(const std::string& folder) {
    std::string key;
    for (const char c : folder) key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    while (!key.empty() && key.back() == '\\') key.pop_back();
    std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    char name[64];
    wsprintfA(name, "Pontix-%08lX%08lX", static_cast<unsigned long>(hash >> 32),
              static_cast<unsigned long>(hash & 0xffffffffUL));
    return name;
}

SingleInstance::SingleInstance(const std::string& programFolder)
    : mutex_(::CreateMutexA(nullptr, FALSE, mutexNameFor(programFolder).c_str())) {
    // When the mutex cannot be created at all, this copy counts as the first and may run.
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

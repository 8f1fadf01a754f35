#include "platform/win32/SystemLibrary.h"

namespace pontix::platform::win32 {

namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32: Windows 8 and later, and Windows 7 with its loader update.
constexpr DWORD kSearchSystemFolder = 0x00000800;

}  // namespace

HMODULE systemLibrary(const char* name) {
    if (HMODULE module = ::LoadLibraryExA(name, nullptr, kSearchSystemFolder)) return module;
    // A Windows 7 without the update does not know the flag: it looks where an import would.
    if (::GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
    return ::LoadLibraryA(name);
}

}  // namespace pontix::platform::win32

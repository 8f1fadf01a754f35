#pragma once
// A function of a Windows DLL, bound at its first call: a start that does not need the DLL
// (the spooler, the data protection, the common controls) does not pay for loading it.
#include <windows.h>

namespace pontix::platform::win32 {

// The DLL from the system folder (or the side-by-side version the program's manifest names),
// never one put beside the program; loaded once and kept for the life of the process.
HMODULE systemLibrary(const char* name);

// Nothing when the DLL or the function is not there.
template <typename Function>
Function* systemFunction(const char* library, const char* name) {
    HMODULE module = systemLibrary(library);
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace pontix::platform::win32

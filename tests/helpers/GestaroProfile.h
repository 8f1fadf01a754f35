#pragma once
// Gestaro writing a key of an INI file through the system's profile functions. Gestaro is one
// program, whose writes to a file follow one another; the stand-ins for it are several programs
// at once (a flag held while another writes a job), so they take turns under one named mutex.
// Without it two of them tear the file between them: the profile functions empty a file before
// writing it again, and a second writer that reads it in that instant writes back only its key.
#include <windows.h>

#include "OwnedHandle.h"

namespace pontix::standin {

inline bool writeGestaroKey(const char* section, const char* key, const char* value, const char* ini) {
    const Handle turn(::CreateMutexA(nullptr, FALSE, "Local\\PontixStandInGestaroProfile"));
    const bool held = turn.valid() && ::WaitForSingleObject(turn.get(), INFINITE) == WAIT_OBJECT_0;
    const BOOL written = ::WritePrivateProfileStringA(section, key, value, ini);
    const DWORD error = ::GetLastError();
    if (held) ::ReleaseMutex(turn.get());
    ::SetLastError(error);
    return written != FALSE;
}

}  // namespace pontix::standin

#pragma once
// The earlier name of the owner of a kernel handle whose "no handle" is null, kept for the
// process service until it moves to Owned.h.
#include "platform/win32/Owned.h"

namespace pontix::platform::win32 {

using ScopedHandle = OwnedHandle;

}  // namespace pontix::platform::win32

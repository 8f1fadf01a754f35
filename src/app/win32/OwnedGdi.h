#pragma once
// The window layer's fonts and icons, held by the platform's one owner of Windows handles.
#include <windows.h>

#include "platform/win32/Owned.h"

namespace pontix::app {

using platform::win32::OwnedFont;
using platform::win32::OwnedBitmap;
using platform::win32::OwnedIcon;

// The dialog font of the system at the given dpi.
OwnedFont createUiFont(int dpi);
// The program's icon at the given size in pixels.
OwnedIcon loadProgramIcon(HINSTANCE instance, int size);
// The program's icon with a warning sign over its lower right quarter, for the tray's warning
// state; nothing when the icon cannot be read.
OwnedIcon createWarningIcon(HICON base, int size);
// The dpi a window is shown at; the system's when the platform cannot tell per window.
int dpiOf(HWND window);

}  // namespace pontix::app

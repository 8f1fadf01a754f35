#pragma once
// Owners for the window layer's fonts and icons: each frees what it holds when it goes.
#include <windows.h>

#include <memory>
#include <type_traits>

namespace pontix::app {

struct DeleteFont {
    void operator()(HFONT font) const { ::DeleteObject(font); }
};
struct DestroyIconHandle {
    void operator()(HICON icon) const { ::DestroyIcon(icon); }
};

using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, DeleteFont>;
using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, DestroyIconHandle>;

// The dialog font of the system at the given dpi.
OwnedFont createUiFont(int dpi);
// The program's icon at the given size in pixels.
OwnedIcon loadProgramIcon(HINSTANCE instance, int size);
// The dpi a window is shown at; the system's when the platform cannot tell per window.
int dpiOf(HWND window);

}  // namespace pontix::app

#pragma once
// The window procedure of a window owned by a C++ object: the object comes with the creation
// parameters, is kept in the window's user data, and gets every message through its `handle`.
// Owners name it a friend, keep their handle in `window_` and lay themselves out in
// `applyDpi(int dpi)`. What every owned window does alike is done here: it follows a change of
// scaling, and at its end the object and the window let go of each other.
#include <windows.h>

namespace pontix::app {

#ifndef WM_DPICHANGED
inline constexpr UINT WM_DPICHANGED = 0x02E0;
#endif

template <typename Owner>
LRESULT CALLBACK windowProcedureOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        owner->window_ = window;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    auto* owner = reinterpret_cast<Owner*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (owner == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_DPICHANGED: {
        // Moved where Windows suggests; the size follows from the layout at the new scaling.
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        owner->applyDpi(HIWORD(wParam));
        return 0;
    }
    case WM_NCDESTROY:
        // Nothing of the object stays bound to the window, nor the window to the object.
        owner->window_ = nullptr;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return ::DefWindowProcA(window, message, wParam, lParam);
    default:
        return owner->handle(message, wParam, lParam);
    }
}

// A class of the owned windows: the arrow cursor over the dialog face. Registered once a
// process; a second registration finds it there.
template <typename Owner>
bool registerWindowClass(HINSTANCE instance, const char* className) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &windowProcedureOf<Owner>;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    return ::RegisterClassExA(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace pontix::app

#pragma once
// The window procedure of a window owned by a C++ object: the object comes with the creation
// parameters, is kept in the window's user data, and gets every message through its `handle`.
// Owners name it a friend and keep their handle in `window_`.
#include <windows.h>

namespace pontix::app {

template <typename Owner>
LRESULT CALLBACK windowProcedureOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        owner->window_ = window;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    auto* owner = reinterpret_cast<Owner*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (owner == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
    return owner->handle(message, wParam, lParam);
}

}  // namespace pontix::app

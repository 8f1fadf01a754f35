#include "app/win32/OwnedGdi.h"

#include "app/win32/Layout.h"
#include "app/win32/resource.h"

namespace pontix::app {

OwnedFont createUiFont(int dpi) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTA font{};
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        font = metrics.lfMessageFont;
    } else {
        lstrcpynA(font.lfFaceName, "MS Shell Dlg", LF_FACESIZE);
    }
    font.lfHeight = -::MulDiv(kFontPoints, dpi, 72);
    font.lfWidth = 0;
    return OwnedFont(::CreateFontIndirectA(&font));
}

OwnedIcon loadProgramIcon(HINSTANCE instance, int size) {
    return OwnedIcon(static_cast<HICON>(
        ::LoadImageA(instance, MAKEINTRESOURCEA(IDI_PONTIX), IMAGE_ICON, size, size, 0)));
}

int dpiOf(HWND window) {
    // Windows 10 and later know the dpi of each window; Windows 7 only the system's.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr && window != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) return static_cast<int>(dpi);
    }
    const platform::win32::ScreenDc screen(::GetDC(nullptr));
    const int dpi = screen.valid() ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : kBaseDpi;
    return dpi > 0 ? dpi : kBaseDpi;
}

}  // namespace pontix::app

// The floor of a start: the least a resident program with a tray icon does. It registers a
// window class, creates its window hidden, adds one tray icon and runs its message loop; a
// WM_CLOSE removes the icon and ends it. Pontix's start is measured against this one.
// With a number of ms as its argument it is the floor of an idle Pontix too: its loop then
// wakes when a message comes or that time has passed, as Pontix's does, and looks at nothing.
#include <windows.h>

#include <shellapi.h>

#include <cstdlib>

namespace {

constexpr const char* kClass = "PontixTrayFloor";
constexpr UINT kTrayMessage = WM_APP + 1;

NOTIFYICONDATAA trayRecord(HWND window) {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = 1;
    return data;
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        NOTIFYICONDATAA data = trayRecord(window);
        ::Shell_NotifyIconA(NIM_DELETE, &data);
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    const int fallback = std::atoi(commandLine);
    const DWORD wait = fallback > 0 ? static_cast<DWORD>(fallback) : INFINITE;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClass;
    if (::RegisterClassA(&windowClass) == 0) return 1;
    HWND window = ::CreateWindowExA(0, kClass, "Tray floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                    400, 300, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;

    NOTIFYICONDATAA data = trayRecord(window);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    ::lstrcpynA(data.szTip, "Tray floor", sizeof data.szTip);
    ::Shell_NotifyIconA(NIM_ADD, &data);

    for (;;) {
        MSG message{};
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return 0;
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
        ::MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

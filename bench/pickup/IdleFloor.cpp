// The floor of an idle Pontix: a resident program of the same kind that does nothing. A hidden
// window with one tray icon, and a loop that waits the way Pontix's does, for a message or
// 500 ms, whichever comes first, then looks at nothing. WM_CLOSE ends it.
#include <windows.h>

#include <shellapi.h>

namespace {

constexpr const char* kClass = "PontixIdleFloor";
constexpr DWORD kFallbackMilliseconds = 500;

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

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClass;
    if (::RegisterClassA(&windowClass) == 0) return 1;
    HWND window = ::CreateWindowExA(0, kClass, "Idle floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                    400, 300, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    NOTIFYICONDATAA data = trayRecord(window);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_APP + 1;
    data.hIcon = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    ::lstrcpynA(data.szTip, "Idle floor", sizeof data.szTip);
    ::Shell_NotifyIconA(NIM_ADD, &data);

    for (;;) {
        MSG message{};
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return 0;
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
        ::MsgWaitForMultipleObjectsEx(0, nullptr, kFallbackMilliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

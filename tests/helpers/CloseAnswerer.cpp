// Stands in for a running Pontix.exe as the installer meets it: a hidden main window of Pontix's
// class that answers Pontix's close message with ANSWER, and ends SECONDS after the message came
// (never, without SECONDS), as a Pontix whose jobs in flight take that long would.
//
//   pontix_close_answerer ANSWER [SECONDS]
//
// Prints "ready" once its window is there. Ended by itself it returns 0; ended by force, what
// the one that ended it gave.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

// What the installer looks for: the window class and the registered message of Pontix.
constexpr const char* kClass = "PontixMainWindow";
constexpr const char* kCloseMessage = "PontixChiudi";
constexpr UINT_PTR kEndTimer = 1;

UINT closeMessage = 0;
LRESULT answer = 0;
long seconds = -1;
bool closing = false;

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == closeMessage && closeMessage != 0) {
        if (!closing && seconds >= 0) ::SetTimer(window, kEndTimer, static_cast<UINT>(seconds * 1000), nullptr);
        closing = true;
        return answer;
    }
    if (message == WM_TIMER && wParam == kEndTimer) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ANSWER [SECONDS]\n", argv[0]);
        return 2;
    }
    answer = std::strtol(argv[1], nullptr, 10);
    if (argc > 2) seconds = std::strtol(argv[2], nullptr, 10);
    closeMessage = ::RegisterWindowMessageA(kCloseMessage);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &procedure;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClass;
    if (!::RegisterClassA(&windowClass)) return 2;
    if (::CreateWindowA(kClass, "Pontix", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                        windowClass.hInstance, nullptr) == nullptr)
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message{};
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) ::DispatchMessageA(&message);
    return 0;
}

// Asks a program's main window, again and again, whether it answers: sends WM_NULL and gives
// it a tenth of a second each time, as Windows does before it calls a window "not responding".
//
//   pontix_window_pinger CLASS COUNT EVERY_MS
//
// Waits up to 60 s for a top-level window of class CLASS (hidden ones count), then sends
// COUNT pings, one every EVERY_MS milliseconds. Prints "answered A of COUNT" and each ping that
// went unanswered; ends 0 only when every ping was answered.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CLASS COUNT EVERY_MS\n", argv[0]);
        return 2;
    }
    const char* windowClass = argv[1];
    const int count = std::stoi(argv[2]);
    const DWORD every = static_cast<DWORD>(std::stoul(argv[3]));
    HWND window = nullptr;
    for (int tries = 0; window == nullptr && tries < 600; ++tries) {
        window = ::FindWindowA(windowClass, nullptr);
        if (window == nullptr) ::Sleep(100);
    }
    if (window == nullptr) {
        std::fprintf(stderr, "no window of class %s\n", windowClass);
        return 2;
    }
    int answered = 0;
    for (int ping = 1; ping <= count; ++ping) {
        DWORD_PTR result = 0;
        if (::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 100, &result) != 0) {
            ++answered;
        } else {
            std::printf("ping %d not answered\n", ping);
        }
        std::fflush(stdout);
        if (ping < count) ::Sleep(every);
    }
    std::printf("answered %d of %d\n", answered, count);
    return answered == count ? 0 : 1;
}

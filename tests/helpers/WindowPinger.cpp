// Asks a program's main window, again and again, whether it answers: sends WM_NULL and gives
// it a tenth of a second each time, as Windows does before it calls a window "not responding".
//
//   pontix_window_pinger CLASS COUNT EVERY_MS [MARK]
//
// Waits up to 60 s for a top-level window of class CLASS (hidden ones count; with MARK, only
// one of a program whose executable path holds MARK), then sends COUNT pings, one every
// EVERY_MS milliseconds. Each ping that went unanswered is printed with its unix time in ms and
// how long the window then took to answer at all (waited for up to 30 s), so a freeze is
// measured, not only seen. Ends with "answered A of COUNT", then the replies' median, 99th
// percentile and longest; ends 0 only when every ping was answered.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ProcessImage.h"

namespace {

using pontix::standin::imageOfWindow;

struct Wanted {
    std::string className;
    std::string mark;
    HWND found = nullptr;
};

BOOL CALLBACK lookAt(HWND window, LPARAM data) {
    auto* wanted = reinterpret_cast<Wanted*>(data);
    char className[64] = {};
    ::GetClassNameA(window, className, sizeof className);
    if (wanted->className != className) return TRUE;
    if (!wanted->mark.empty() && imageOfWindow(window).find(wanted->mark) == std::string::npos) return TRUE;
    wanted->found = window;
    return FALSE;
}

HWND findWindow(const std::string& className, const std::string& mark) {
    Wanted wanted{className, mark};
    ::EnumWindows(&lookAt, reinterpret_cast<LPARAM>(&wanted));
    return wanted.found;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

long long unixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool answers(HWND window, UINT limitMs) {
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, limitMs, &result) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s CLASS COUNT EVERY_MS [MARK]\n", argv[0]);
        return 2;
    }
    const std::string windowClass = argv[1];
    const int count = std::stoi(argv[2]);
    const DWORD every = static_cast<DWORD>(std::stoul(argv[3]));
    const std::string mark = argc == 5 ? argv[4] : "";
    HWND window = nullptr;
    for (int tries = 0; window == nullptr && tries < 600; ++tries) {
        window = findWindow(windowClass, mark);
        if (window == nullptr) ::Sleep(100);
    }
    if (window == nullptr) {
        std::fprintf(stderr, "no window of class %s\n", windowClass.c_str());
        return 2;
    }
    int answered = 0;
    std::vector<double> replies;
    for (int ping = 1; ping <= count; ++ping) {
        const auto sent = std::chrono::steady_clock::now();
        const long long sentAt = unixMilliseconds();
        if (answers(window, 100)) {
            ++answered;
            replies.push_back(millisecondsSince(sent));
        } else {
            const bool late = answers(window, 30000);
            replies.push_back(millisecondsSince(sent));
            if (late) {
                std::printf("ping %d at %lld not answered (answered after %.0f ms)\n", ping, sentAt, replies.back());
            } else {
                std::printf("ping %d at %lld not answered\n", ping, sentAt);
            }
        }
        std::fflush(stdout);
        if (ping < count) ::Sleep(every);
    }
    std::printf("answered %d of %d\n", answered, count);
    if (!replies.empty()) {
        std::sort(replies.begin(), replies.end());
        const auto at = [&](double share) { return replies[std::min(replies.size() - 1, static_cast<std::size_t>(share * replies.size()))]; };
        std::printf("replies: median %.1f ms, p99 %.1f ms, longest %.1f ms\n", at(0.5), at(0.99), replies.back());
    }
    return answered == count ? 0 : 1;
}

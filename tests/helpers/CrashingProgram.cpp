// A program that crashes the way it is told, with the program's own crash report installed for
// a program folder, so every way of crashing is seen to leave its report and its line.
//
//   pontix_crashing_program FOLDER fault|thread|terminate|abort|parameter|overflow
//
// fault: a write through a null pointer on the main thread; thread: the same on a thread of its
// own; terminate: an exception nothing catches; abort: the C runtime's abort; parameter: the C
// runtime's handler of an invalid parameter called as the runtime calls it (Wine's msvcrt.dll
// only fails such a call, Windows' calls the handler); overflow: a recursion without end.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/win32/CrashReport.h"

namespace {

int* volatile nowhere = nullptr;

void fault() { *nowhere = 1; }

DWORD WINAPI faultOnThread(void*) {
    fault();
    return 0;
}

// Each call keeps a page of its own, so the stack runs out soon.
int deeper(int depth) {
    volatile char page[4096];
    page[0] = static_cast<char>(depth);
    if (depth < 0) return 0;
    return deeper(depth + 1) + page[0];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pontix_crashing_program FOLDER fault|thread|terminate|abort|parameter|overflow\n");
        return 2;
    }
    pontix::platform::win32::installCrashReport(argv[1]);
    const std::string kind = argv[2];
    if (kind == "fault") fault();
    if (kind == "thread") ::WaitForSingleObject(::CreateThread(nullptr, 0, &faultOnThread, nullptr, 0, nullptr), INFINITE);
    if (kind == "terminate") throw std::runtime_error("nobody catches this");
    if (kind == "abort") std::abort();
    if (kind == "parameter") {
        if (const _invalid_parameter_handler handler = _get_invalid_parameter_handler())
            handler(nullptr, nullptr, nullptr, 0, 0);
    }
    if (kind == "overflow") return deeper(0);
    std::fprintf(stderr, "did not crash\n");
    return 3;
}

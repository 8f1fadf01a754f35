// Stands in for Gestaro holding a device back: writes a hand-shake flag into Pontix's INI file
// through the system's profile functions, as Gestaro does, again and again.
//
//   pontix_gestaro_flag INI KEY VALUE EVERY_MS FOR_MS
//
// Writes VALUE to KEY of section "VARIE" at once and then every EVERY_MS milliseconds until
// FOR_MS milliseconds have passed; prints "written" after the first write.
#include <windows.h>

#include <cstdio>
#include <string>

#include "GestaroProfile.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s INI KEY VALUE EVERY_MS FOR_MS\n", argv[0]);
        return 2;
    }
    const char* ini = argv[1];
    const char* key = argv[2];
    const char* value = argv[3];
    const DWORD every = static_cast<DWORD>(std::stoul(argv[4]));
    const ULONGLONG until = ::GetTickCount64() + std::stoull(argv[5]);
    bool first = true;
    do {
        if (!pontix::standin::writeGestaroKey("VARIE", key, value, ini))
            std::fprintf(stderr, "write failed: error %lu\n", ::GetLastError());
        if (first) {
            std::printf("written\n");
            std::fflush(stdout);
            first = false;
        }
        ::Sleep(every);
    } while (::GetTickCount64() < until);
    return 0;
}

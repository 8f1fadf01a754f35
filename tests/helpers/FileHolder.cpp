// Holds a file open without sharing, as a program that has it open for itself does, until a
// release file appears (or five minutes pass): nobody else can open, replace or delete it.
//
//   pontix_file_holder FILE RELEASE
//
// Prints "holding" once the file is held, so a script knows when to go on.
#include <windows.h>

#include <cstdio>
#include <string>

#include "OwnedHandle.h"

namespace {

using pontix::standin::Handle;

bool exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE RELEASE\n", argv[0]);
        return 2;
    }
    const Handle held(::CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!held.valid()) {
        std::fprintf(stderr, "cannot open %s: error %lu\n", argv[1], ::GetLastError());
        return 1;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    for (int i = 0; i < 3000 && !exists(argv[2]); ++i) ::Sleep(100);
    return 0;
}

// Stands in for a Gestaro that writes its job slowly, one line at a time, in one of the ways a
// real program holds the file it is writing:
//
//   pontix_slow_writer HOW FILE SOURCE EVERY_MS [INI KEY]
//
// HOW is "fopen" (one C stream, kept open to the end), "shared" (CreateFile sharing reading,
// writing and deleting, kept open to the end) or "perline" (opened, appended and closed again
// for each line). The lines of SOURCE, each with its own line end, go to FILE one every
// EVERY_MS milliseconds. With INI and KEY the writer holds the device back while it writes, as
// the hand-shake asks: KEY of section "VARIE" is written "0" before the first line, again every
// 100 ms while it writes (the program writes "-1" at the end of every transfer it was already
// in), and "-1" once the file is whole. Prints "written" at the end.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GestaroProfile.h"
#include "OwnedHandle.h"

namespace {

using pontix::standin::Handle;

std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find('\n', at);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(at, next - at));
        at = next;
    }
    return lines;
}

struct Hold {
    const char* ini = nullptr;
    const char* key = nullptr;
    void write(const char* value) const {
        if (ini != nullptr) pontix::standin::writeGestaroKey("VARIE", key, value, ini);
    }
};

// A pause between two lines; a writer that holds the device writes its "0" again meanwhile.
void pause(DWORD ms, const Hold& hold) {
    for (DWORD waited = 0; waited < ms; waited += 100) {
        hold.write("0");
        ::Sleep(ms - waited < 100 ? ms - waited : 100);
    }
}

bool writeHandle(HANDLE file, const std::string& line) {
    DWORD written = 0;
    return ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
           written == line.size();
}

int fail(const char* what, const char* path) {
    std::fprintf(stderr, "%s %s: error %lu\n", what, path, ::GetLastError());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 7) {
        std::fprintf(stderr, "usage: %s fopen|shared|perline FILE SOURCE EVERY_MS [INI KEY]\n", argv[0]);
        return 2;
    }
    const std::string how = argv[1];
    const char* path = argv[2];
    std::ifstream source(argv[3], std::ios::binary);
    const std::vector<std::string> lines =
        linesOf(std::string(std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()));
    const DWORD every = static_cast<DWORD>(std::stoul(argv[4]));
    Hold hold;
    if (argc == 7) {
        hold = Hold{argv[5], argv[6]};
        // A transfer that read the flag just before it was written lists the folder at once:
        // the first line waits until no such transfer can still be about to look.
        pause(1000, hold);
    }

    if (how == "fopen") {
        std::FILE* stream = std::fopen(path, "wb");
        if (stream == nullptr) return fail("cannot open", path);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) pause(every, hold);
            std::fputs(lines[i].c_str(), stream);
            std::fflush(stream);
        }
        std::fclose(stream);
    } else if (how == "shared") {
        const Handle file(::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return fail("cannot open", path);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) pause(every, hold);
            if (!writeHandle(file.get(), lines[i])) return fail("cannot write", path);
        }
    } else if (how == "perline") {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) pause(every, hold);
            const Handle file(::CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file.valid()) return fail("cannot open", path);
            if (!writeHandle(file.get(), lines[i])) return fail("cannot write", path);
        }
    } else {
        std::fprintf(stderr, "unknown way of writing: %s\n", argv[1]);
        return 2;
    }
    hold.write("-1");
    std::printf("written\n");
    std::fflush(stdout);
    return 0;
}

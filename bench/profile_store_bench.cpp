// Reading one key of a 200-key INI file through the profile store, against its floor: opening,
// reading and closing the same file bare. Run side by side in one go and compare the medians.
//   BM_LeggiIniOneKeyOf200          a file that has not changed for a while, as the shop's is
//   BM_LeggiIniOneKeyOf200Changed   a file changed a moment ago: read from the file every time
//   BM_BareOpenStatReadClose        the floor with the store's one further call, its stamp
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/ProfileStore.h"
#include "HostProgram.h"
#include "platform/posix/PosixFiles.h"

namespace {

void writeIni(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "[VARIE]\r\n";
    for (int i = 0; i < 200; ++i) out << "Chiave_" << i << "=valore di prova " << i << "\r\n";
}

// Last written an hour ago.
void settle(const std::string& path) {
    timespec times[2]{};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

struct IniFixture : pontix::bench::BenchFolder {
    IniFixture() : BenchFolder("ini") {
        path = (root / "_Pontix.ini").string();
        changed = (root / "_Changed.ini").string();
        writeIni(path);
        writeIni(changed);
        settle(path);
    }
    std::string path;
    std::string changed;
};

IniFixture& fixture() {
    static IniFixture f;
    return f;
}

void BM_BareOpenReadClose(benchmark::State& state) {
    const std::string& path = fixture().path;
    char buffer[65536];
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        ssize_t total = 0;
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) total += n;
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_BareOpenReadClose);

// The same with the one call the store adds to learn whether the file has settled: where the
// rest of a changed file's read goes.
void BM_BareOpenStatReadClose(benchmark::State& state) {
    const std::string& path = fixture().path;
    char buffer[65536];
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        struct stat info {};
        ::fstat(fd, &info);
        ssize_t total = 0;
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) total += n;
        ::close(fd);
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(info);
    }
}
BENCHMARK(BM_BareOpenStatReadClose);

void readKey(benchmark::State& state, const std::string& path) {
    pontix::platform::posix::PosixFiles files("/");
    pontix::platform::FixedLocale locale(pontix::platform::kItalianNumbers);
    pontix::core::ProfileStore store(files, locale);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.LeggiIni("VARIE", "Chiave_150", "", path));
    }
}

void BM_LeggiIniOneKeyOf200(benchmark::State& state) { readKey(state, fixture().path); }
BENCHMARK(BM_LeggiIniOneKeyOf200);

void BM_LeggiIniOneKeyOf200Changed(benchmark::State& state) {
    // Written again now and then, so it never counts as settled.
    writeIni(fixture().changed);
    readKey(state, fixture().changed);
}
BENCHMARK(BM_LeggiIniOneKeyOf200Changed);

void BM_FilesReadAll(benchmark::State& state) {
    pontix::platform::posix::PosixFiles files("/");
    const std::string& path = fixture().path;
    for (auto _ : state) benchmark::DoNotOptimize(files.readAll(path));
}
BENCHMARK(BM_FilesReadAll);

}  // namespace

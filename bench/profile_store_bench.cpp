// Reading one key of a 200-key INI file through the profile store, against the bare cost of
// opening, reading and closing the same file. Run both in one go and compare the times.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/ProfileStore.h"
#include "HostProgram.h"
#include "platform/posix/PosixFiles.h"

namespace {

struct IniFixture : pontix::bench::BenchFolder {
    IniFixture() : BenchFolder("ini") {
        path = (root / "_Pontix.ini").string();
        std::ofstream out(path, std::ios::binary);
        out << "[VARIE]\r\n";
        for (int i = 0; i < 200; ++i) out << "Chiave_" << i << "=valore di prova " << i << "\r\n";
    }
    std::string path;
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

void BM_LeggiIniOneKeyOf200(benchmark::State& state) {
    pontix::platform::posix::PosixFiles files("/");
    pontix::platform::FixedLocale locale(pontix::platform::kItalianNumbers);
    pontix::core::ProfileStore store(files, locale);
    const std::string& path = fixture().path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.LeggiIni("VARIE", "Chiave_150", "", path));
    }
}
BENCHMARK(BM_LeggiIniOneKeyOf200);

}  // namespace

namespace {

void BM_FilesReadAll(benchmark::State& state) {
    pontix::platform::posix::PosixFiles files("/");
    const std::string& path = fixture().path;
    for (auto _ : state) benchmark::DoNotOptimize(files.readAll(path));
}
BENCHMARK(BM_FilesReadAll);

}  // namespace

// One write of the metrics file after a job's outcome, with the display's and the receipt
// printer's files set and nothing waiting, against its floor: the system calls such a write must
// make, done bare in the same run. Run side by side and compare medians.
//
// The floor: a listing of each working folder (the fiscal printer's outbox and inbox, the
// pre-bill printer's), two file tests for the display text (the file and its copy being sent),
// two for the receipt file (the file and its copy printing) and a listing of the receipt file's
// folder (the files that did not print), then the file written whole under its temporary name,
// flushed and renamed into place, after the tests of what is there first (its kind, and whether
// it may be written). The set-aside jobs are counted only when they may have changed, and once a
// minute: not on this path.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "HostProgram.h"
#include "display/DispositivoDisplay.h"
#include "fiscal/DispositivoMisuratore.h"
#include "receipt/DispositivoRicevute.h"
#include "program/Dispositivi.h"
#include "program/LogProgramma.h"
#include "program/Metriche.h"
#include "program/StoricoLavori.h"

namespace {

using namespace pontix;

// Moves on only when the bench says so: every write is a second after the last.
class BenchClock final : public platform::Clock {
public:
    std::int64_t nowHundredths() override { return now; }
    void waitHundredths(std::int64_t hundredths) override { now += hundredths; }
    LocalTime localTime() override { return {2026, 12, 18, 9, 5, 7}; }
    std::int64_t now = 0;
};

struct Program : bench::BenchFolder {
    Program() : BenchFolder("metrics") {
        for (const char* f : {"Gestaro", "IN", "CortGestaro", "CortIN", "Accantonati"})
            std::filesystem::create_directories(root / f);
    }

    platform::UnconnectedSerialPort display;
    bench::HostProgramOf<BenchClock> host{*this, display};
    BenchClock& clock = host.clock;
    core::Context& context = host.context;
    program::DispositiviAlLavoro dispositivi = program::creaDispositivi(context);
    program::LogProgramma log{context};
    program::StoricoLavori storico{context, log};
    program::Metriche metriche{context, dispositivi, storico};
};

// A receipt the fiscal printer answered: its outcome is a change, so the file is written.
const core::Lavoro kLavoro{&fiscal::kDispositivoMisuratore, "SCONTRINO.TXT", core::Risultato::Risposto, "", false};

// Both sides write the same file: the display's and the receipt's files set, the start over.
void prepare(Program& p) {
    p.context.cfg.IniPath = p / "_Pontix.ini";
    program::tipizzato<display::DispositivoDisplay>(p.dispositivi, p.context).cfg().Display_File = p / "Display.txt";
    program::tipizzato<receipt::DispositivoRicevute>(p.dispositivi, p.context).cfg().RF_File = p / "Ricevuta.txt";
    p.metriche.impostazioni();
    p.metriche.avvio("Avvio");
    p.metriche.esegui();
}

void BM_MetricsWrite(benchmark::State& state) {
    Program p;
    prepare(p);
    for (auto _ : state) {
        p.clock.now += program::kMetricheIntervalloMinimo;
        p.metriche.lavoro(kLavoro);
        p.metriche.esegui();
    }
}

void listFolder(const std::filesystem::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) benchmark::DoNotOptimize(entry);
    ::closedir(dir);
}

void BM_MetricsWriteFloor(benchmark::State& state) {
    Program p;
    prepare(p);
    p.metriche.lavoro(kLavoro);
    const std::string text = program::testoMetriche(p.metriche.stato());
    const std::string target = (p.root / "Pontix.prom").string();
    const std::string temporary = target + platform::kTemporarySuffix;
    for (auto _ : state) {
        for (const char* f : {"Gestaro", "IN", "CortGestaro", "CortIN"}) listFolder(p.root / f);
        struct stat info {};
        for (const char* f : {"Display.txt", "Display.txt.in mostra", "Ricevuta.txt", "Ricevuta.txt.in stampa"})
            benchmark::DoNotOptimize(::stat((p.root / f).c_str(), &info));
        listFolder(p.root);
        benchmark::DoNotOptimize(::stat(target.c_str(), &info));
        benchmark::DoNotOptimize(::access(target.c_str(), W_OK));
        const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        benchmark::DoNotOptimize(::write(out, text.data(), text.size()));
        ::fsync(out);
        ::close(out);
        ::rename(temporary.c_str(), target.c_str());
    }
}

BENCHMARK(BM_MetricsWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MetricsWriteFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

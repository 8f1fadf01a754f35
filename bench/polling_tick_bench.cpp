// One idle tick with all four devices active and nothing to do, against its floor: the system
// calls such a tick must make, done bare in the same run. Run side by side and compare medians.
//
// The floor of an idle tick: three file tests (display file, driver answer, receipt file), per
// transfer two folder tests and one listing of the outbox, one read (open, read, close) of the
// INI file per flag read, and for each of the four flag writes of a value already there a test
// that the file is as it was read (a stat).
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Context.h"
#include "core/Trasferimento.h"
#include "courtesy/DispositivoPreconto.h"
#include "display/DispositivoDisplay.h"
#include "fiscal/DispositivoMisuratore.h"
#include "program/Dispositivi.h"
#include "HostProgram.h"
#include "receipt/DispositivoRicevute.h"
#include "support/ProgramLoop.h"

namespace {

using namespace pontix;

// Last written an hour ago, as a shop's INI file usually is.
void settle(const std::filesystem::path& path) {
    timespec times[2]{};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// A program folder with its working folders and an INI file of `padding` bytes beyond its flags.
struct ProgramFolder : bench::BenchFolder {
    ProgramFolder(const std::string& tag, std::size_t padding) : BenchFolder(tag) {
        for (const char* f : {"Gestaro", "IN", "CortGestaro", "CortIN"}) std::filesystem::create_directories(root / f);
        std::ofstream ini(root / "_Pontix.ini", std::ios::binary);
        ini << "[VARIE]\r\nMF_Vuoto=-1\r\nRF_Vuoto=-1\r\nCort_Vuoto=-1\r\n";
        for (int i = 0; i < 40; ++i) ini << "Impostazione_" << i << "=valore di prova " << i << "\r\n";
        ini << "[Articoli]\r\n";
        for (std::size_t written = 0, i = 0; written < padding; ++i) {
            const std::string line = "Articolo_" + std::to_string(i) + "=descrizione dell'articolo numero " + std::to_string(i) + "\r\n";
            ini << line;
            written += line.size();
        }
        ini.close();
        settle(root / "_Pontix.ini");
    }
};

struct Program {
    Program(const std::string& tag, std::size_t padding) : folder(tag, padding) {
        core::Configurazione& cfg = host.context.cfg;
        cfg.IniPath = folder / "_Pontix.ini";
        misuratore.cfg().MF_Active = ricevute.cfg().RF_Active = true;
        schermo.cfg().Display_Active = true;
        preconto.cfg().Cort_Active = true;
        schermo.cfg().Display_File = folder / "Display.txt";
        misuratore.cfg().MF_File = folder / "MF_File.txt";
        misuratore.cfg().MF_File_Output = folder / "MF_Output.txt";
        ricevute.cfg().RF_File = folder / "Ricevuta.txt";
        ricevute.cfg().RF_Stampante = "EPSON TM-L90";
        ricevute.cfg().RF_Seriale = core::Valore::numero(10000);
    }

    ProgramFolder folder;
    platform::UnconnectedSerialPort display;
    bench::HostProgram host{folder, display};
    core::Context& context = host.context;
    platform::Files& files = host.files;
    program::DispositiviAlLavoro dispositivi = program::creaDispositivi(context);
    display::DispositivoDisplay& schermo = program::tipizzato<display::DispositivoDisplay>(dispositivi, context);
    fiscal::DispositivoMisuratore& misuratore = program::tipizzato<fiscal::DispositivoMisuratore>(dispositivi, context);
    courtesy::DispositivoPreconto& preconto = program::tipizzato<courtesy::DispositivoPreconto>(dispositivi, context);
    receipt::DispositivoRicevute& ricevute = program::tipizzato<receipt::DispositivoRicevute>(dispositivi, context);
    // The devices' own lanes, in the list's order: an idle look finds no job, so no delivery runs.
    std::vector<core::Corsia> corsie = [this] {
        std::vector<core::Corsia> all;
        for (const auto& d : dispositivi) all.push_back(d->corsia());
        return all;
    }();

    // What an idle tick does: every lane's look, each to its end.
    void tick() {
        for (core::Corsia& corsia : corsie) testing::runToEnd(context.services.clock, corsia.giro());
    }
};

constexpr std::size_t kLargeIni = 5 * 1024 * 1024;

Program& program() {
    static Program p("tick", 0);
    return p;
}

Program& largeProgram() {
    static Program p("tick-large", kLargeIni);
    return p;
}

std::string native(const std::filesystem::path& root, const char* name) { return (root / name).string(); }

bool bareStat(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::size_t bareRead(const std::string& path) {
    static const std::unique_ptr<char[]> buffer(new char[1 << 16]);
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::size_t total = 0;
    for (ssize_t n; (n = ::read(fd, buffer.get(), 1 << 16)) > 0;) total += static_cast<std::size_t>(n);
    ::close(fd);
    return total;
}

std::size_t bareList(const std::string& path) {
    std::size_t names = 0;
    DIR* dir = ::opendir(path.c_str());
    while (::readdir(dir) != nullptr) ++names;
    ::closedir(dir);
    return names;
}

void bareTick(benchmark::State& state, const Program& p) {
    const auto& root = p.folder.root;
    const std::string ini = native(root, "_Pontix.ini");
    const std::string display = native(root, "Display.txt"), answer = native(root, "MF_Output.txt");
    const std::string receipt = native(root, "Ricevuta.txt");
    const std::string outbox = native(root, "Gestaro"), inbox = native(root, "IN");
    const std::string cortOutbox = native(root, "CortGestaro"), cortInbox = native(root, "CortIN");
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareStat(display));
        benchmark::DoNotOptimize(bareRead(ini));  // MF_Vuoto
        benchmark::DoNotOptimize(bareStat(answer));
        benchmark::DoNotOptimize(bareStat(outbox));
        benchmark::DoNotOptimize(bareStat(inbox));
        benchmark::DoNotOptimize(bareList(outbox));
        benchmark::DoNotOptimize(bareStat(ini));  // MF_Vuoto written by the transfer
        benchmark::DoNotOptimize(bareStat(ini));  // and by the tick
        benchmark::DoNotOptimize(bareStat(receipt));
        benchmark::DoNotOptimize(bareRead(ini));  // Cort_Vuoto
        benchmark::DoNotOptimize(bareStat(cortOutbox));
        benchmark::DoNotOptimize(bareStat(cortInbox));
        benchmark::DoNotOptimize(bareList(cortOutbox));
        benchmark::DoNotOptimize(bareStat(ini));
        benchmark::DoNotOptimize(bareStat(ini));
    }
}

void BM_IdleTick(benchmark::State& state) {
    Program& p = program();
    for (auto _ : state) p.tick();
}
BENCHMARK(BM_IdleTick);

void BM_BareIdleTickCalls(benchmark::State& state) { bareTick(state, program()); }
BENCHMARK(BM_BareIdleTickCalls);

// With a 5 MB INI file: an idle tick should cost no more than one read of the file.
void BM_IdleTickLargeIni(benchmark::State& state) {
    Program& p = largeProgram();
    for (auto _ : state) p.tick();
}
BENCHMARK(BM_IdleTickLargeIni)->Unit(benchmark::kMicrosecond);

void BM_BareIdleTickCallsLargeIni(benchmark::State& state) { bareTick(state, largeProgram()); }
BENCHMARK(BM_BareIdleTickCallsLargeIni)->Unit(benchmark::kMicrosecond);

void BM_BareReadLargeIni(benchmark::State& state) {
    const std::string ini = native(largeProgram().folder.root, "_Pontix.ini");
    for (auto _ : state) benchmark::DoNotOptimize(bareRead(ini));
}
BENCHMARK(BM_BareReadLargeIni)->Unit(benchmark::kMicrosecond);

// The parts of an idle tick, one at a time.
void BM_PartFlagWriteUnchanged(benchmark::State& state) {
    Program& p = program();
    for (auto _ : state) p.context.ini.ScriviValore("MF_Vuoto", core::Valore::intero(true), p.context.cfg.IniPath);
}
BENCHMARK(BM_PartFlagWriteUnchanged);
void BM_PartFlagRead(benchmark::State& state) {
    Program& p = program();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.context.ini.LeggiValoreDef("MF_Vuoto", core::Valore::intero(true), p.context.cfg.IniPath));
}
BENCHMARK(BM_PartFlagRead);
void BM_PartListEmptyOutbox(benchmark::State& state) {
    Program& p = program();
    const std::string f = p.folder / "Gestaro";
    for (auto _ : state) benchmark::DoNotOptimize(p.files.listFiles(f));
}
BENCHMARK(BM_PartListEmptyOutbox);
void BM_PartFolderExists(benchmark::State& state) {
    Program& p = program();
    const std::string f = p.folder / "Gestaro";
    for (auto _ : state) benchmark::DoNotOptimize(p.files.folderExists(f));
}
BENCHMARK(BM_PartFolderExists);

}  // namespace

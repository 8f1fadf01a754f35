// One idle tick with all four devices active and nothing to do, against the bare operations such
// a tick must make: three existence tests and two INI reads. Run both in one go and compare.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Context.h"
#include "program/PollingCycle.h"
#include "core/InboxTransfer.h"
#include "HostProgram.h"

namespace {

using namespace pontix;

// A program folder with its working folders and an INI file of the size a real one has.
struct ProgramFolder : bench::BenchFolder {
    ProgramFolder() : BenchFolder("tick") {
        for (const char* f : {"Gestaro", "IN", "CortGestaro", "CortIN"}) std::filesystem::create_directories(root / f);
        std::ofstream ini(root / "_Pontix.ini", std::ios::binary);
        ini << "[VARIE]\r\nMF_Vuoto=-1\r\nRF_Vuoto=-1\r\nCort_Vuoto=-1\r\n";
        for (int i = 0; i < 40; ++i) ini << "Impostazione_" << i << "=valore di prova " << i << "\r\n";
    }
};

struct Program {
    Program() {
        core::Configurazione& cfg = host.context.cfg;
        cfg.IniPath = folder / "_Pontix.ini";
        cfg.Display_Active = cfg.MF_Active = cfg.RF_Active = cfg.Cort_Active = true;
        cfg.Display_File = folder / "Display.txt";
        cfg.MF_File = folder / "MF_File.txt";
        cfg.MF_File_Output = folder / "MF_Output.txt";
        cfg.RF_File = folder / "Ricevuta.txt";
        cfg.RF_Stampante = "EPSON TM-L90";
        cfg.RF_Seriale = core::Valore::numero(10000);
    }

    ProgramFolder folder;
    platform::UnconnectedSerialPort display;
    bench::HostProgram host{folder, display};
    core::Context& context = host.context;
    platform::Files& files = host.files;
    core::InboxTransfer transfer{context, [](const std::string&) { return core::Esito::Consegnato; },
                                 [](const std::string&) { return core::Esito::Consegnato; }};
    program::PollingCycle cycle{context, [] {}, transfer, [] {}};
};

Program& program() {
    static Program p;
    return p;
}

void BM_IdleTick(benchmark::State& state) {
    Program& p = program();
    for (auto _ : state) p.cycle.Timer1_Timer();
}
BENCHMARK(BM_IdleTick);

void BM_BareTickOperations(benchmark::State& state) {
    Program& p = program();
    const core::Configurazione& cfg = p.context.cfg;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.files.fileExists(cfg.Display_File));
        benchmark::DoNotOptimize(p.files.fileExists(cfg.MF_File_Output));
        benchmark::DoNotOptimize(p.files.fileExists(cfg.RF_File));
        benchmark::DoNotOptimize(p.context.ini.LeggiValoreDef("MF_Vuoto", core::Valore::intero(true), cfg.IniPath));
        benchmark::DoNotOptimize(p.context.ini.LeggiValoreDef("Cort_Vuoto", core::Valore::intero(true), cfg.IniPath));
    }
}
BENCHMARK(BM_BareTickOperations);

// What an idle tick spends beyond the bare operations: each transfer tests its two folders,
// lists the outbox and writes its flag, and the tick writes each flag once more.
void BM_PartFlagWriteUnchanged(benchmark::State& state) {
    Program& p = program();
    for (auto _ : state) p.context.ini.ScriviValore("MF_Vuoto", core::Valore::intero(true), p.context.cfg.IniPath);
}
BENCHMARK(BM_PartFlagWriteUnchanged);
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

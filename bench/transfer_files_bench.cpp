// Transfer of 1 000 job files through the inbox with a delivery that does nothing, over as many
// passes as it takes, against its floor in the same run: renaming each file into the inbox and
// deleting it, bare; and the same with the listing of the outbox that each pass needs.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Context.h"
#include "core/Trasferimento.h"
#include "fiscal/CorsiaMisuratore.h"
#include "HostProgram.h"
#include "support/ProgramLoop.h"

namespace {

using namespace pontix;

constexpr std::size_t kFiles = 1000;

struct Folders : bench::BenchFolder {
    Folders() : BenchFolder("transfer") {
        std::filesystem::create_directories(root / "Gestaro");
        std::filesystem::create_directories(root / "IN");
        std::ofstream(root / "_Pontix.ini", std::ios::binary) << "[VARIE]\r\nMF_Vuoto=-1\r\n";
    }
    static std::string name(std::size_t i) { return "scontrino " + std::to_string(i) + ".txt"; }
    void fillOutbox() const {
        for (std::size_t i = 0; i < kFiles; ++i) std::ofstream(root / "Gestaro" / name(i), std::ios::binary) << "SCONTRINO\r\n";
    }
    void emptyFolder(const char* sub) const {
        for (const auto& entry : std::filesystem::directory_iterator(root / sub)) std::filesystem::remove(entry);
    }
};

struct Program {
    Folders folders;
    platform::UnconnectedSerialPort display;
    bench::HostProgram host{folders, display};
    core::Context& context = host.context;
    platform::Files& files = host.files;
    fiscal::ConfigurazioneMisuratore misuratore;
    core::Trasferimento transfer{
        context, fiscal::canaleMisuratore(context, misuratore, [](const std::string&) { return core::Esito::Consegnato; })};
};

Program& program() {
    static Program p;
    return p;
}

void BM_TransferThousandFiles(benchmark::State& state) {
    Program& p = program();
    const std::string outbox = p.folders / "Gestaro";
    const std::string inbox = p.folders / "IN";
    const std::string ini = p.folders / "_Pontix.ini";
    for (auto _ : state) {
        state.PauseTiming();
        p.folders.fillOutbox();
        state.ResumeTiming();
        for (std::size_t moved = 0; moved < kFiles; moved += core::kPostiLista)
            testing::runToEnd(p.context.services.clock, p.transfer.TrasferisciFile(outbox, ini, inbox));
    }
    if (!p.files.listFiles(outbox).empty() || !p.files.listFiles(inbox).empty())
        state.SkipWithError("files were left behind");
}
BENCHMARK(BM_TransferThousandFiles)->Unit(benchmark::kMillisecond);

void BM_RenameThousandFiles(benchmark::State& state) {
    Program& p = program();
    for (auto _ : state) {
        state.PauseTiming();
        p.folders.emptyFolder("IN");
        p.folders.fillOutbox();
        state.ResumeTiming();
        for (std::size_t i = 0; i < kFiles; ++i)
            p.files.rename(p.folders / ("Gestaro\\" + Folders::name(i)), p.folders / ("IN\\" + Folders::name(i)));
    }
}
BENCHMARK(BM_RenameThousandFiles)->Unit(benchmark::kMillisecond);

// The floor of any transfer: each file renamed into the inbox and deleted from it once it is
// delivered, bare.
void BM_BareRenameAndDeleteThousandFiles(benchmark::State& state) {
    Program& p = program();
    const std::string outbox = (p.folders.root / "Gestaro").string() + "/";
    const std::string inbox = (p.folders.root / "IN").string() + "/";
    for (auto _ : state) {
        state.PauseTiming();
        p.folders.fillOutbox();
        state.ResumeTiming();
        for (std::size_t i = 0; i < kFiles; ++i) {
            const std::string target = inbox + Folders::name(i);
            ::rename((outbox + Folders::name(i)).c_str(), target.c_str());
            ::unlink(target.c_str());
        }
    }
}
BENCHMARK(BM_BareRenameAndDeleteThousandFiles)->Unit(benchmark::kMillisecond);

// The same calls in the order a transfer must make them, with the listing each pass needs to
// learn the outbox's names: a pass lists the outbox and moves as many jobs as the inbox has
// places before the first is delivered and deleted.
void BM_BareListRenameAndDeleteThousandFiles(benchmark::State& state) {
    Program& p = program();
    const std::string outbox = (p.folders.root / "Gestaro").string() + "/";
    const std::string inbox = (p.folders.root / "IN").string() + "/";
    for (auto _ : state) {
        state.PauseTiming();
        p.folders.fillOutbox();
        state.ResumeTiming();
        for (std::size_t first = 0; first < kFiles; first += core::kPostiLista) {
            const std::size_t end = std::min(kFiles, first + core::kPostiLista);
            DIR* dir = ::opendir(outbox.c_str());
            while (::readdir(dir) != nullptr) {
            }
            ::closedir(dir);
            for (std::size_t i = first; i < end; ++i)
                ::rename((outbox + Folders::name(i)).c_str(), (inbox + Folders::name(i)).c_str());
            for (std::size_t i = first; i < end; ++i) ::unlink((inbox + Folders::name(i)).c_str());
        }
    }
}
BENCHMARK(BM_BareListRenameAndDeleteThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace

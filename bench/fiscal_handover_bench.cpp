// One receipt handed to an RCH driver that answers at once, against its floor: the calls the
// hand-over must make, done bare (copy the job to MF_File, find the answer, delete it, and
// the one look for an old answer before the driver starts). The driver here is no process: it
// writes its answer when it is "started", so the process start is left out of both.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "HostProgram.h"
#include "core/Context.h"
#include "fiscal/ConsegnaMisuratore.h"
#include "support/ProgramLoop.h"

namespace {

using namespace pontix;

// Stands in for a driver that has read its job and answered by the time it is asked about.
class AnsweringAtOnce final : public platform::Process {
public:
    AnsweringAtOnce(platform::Files& files, std::string answer) : files_(files), answer_(std::move(answer)) {}
    std::unique_ptr<platform::StartedProgram> startMinimized(const std::string&, const std::string&) override {
        files_.append(answer_, "OK\r\n");
        return std::make_unique<Ended>();
    }

private:
    struct Ended final : platform::StartedProgram {
        bool running() override { return false; }
    };
    platform::Files& files_;
    std::string answer_;
};

struct Program {
    Program() {
        std::ofstream(folder.root / "scontrino.txt", std::ios::binary) << "SCONTRINO 1\r\nTOTALE 10,00\r\n";
        cfg.MF_Prot = fiscal::kProtOnda;
        cfg.MF_File = folder / "MF_File.txt";
        cfg.MF_File_Output = folder / "MF_Output.txt";
        cfg.MF_Driver = "C:\\Programmi\\OndaDriver\\OndaDriver.exe";
        cfg.MF_Ritardo = 0;
    }
    bench::BenchFolder folder{"handover"};
    platform::UnconnectedSerialPort display;
    bench::HostProgram host{folder, display};
    AnsweringAtOnce driver{host.files, folder / "MF_File_Output.txt"};
    fiscal::ConfigurazioneMisuratore cfg;
};

void BM_HandOverAnsweredReceipt(benchmark::State& state) {
    Program p;
    core::Context context(core::Services{.files = p.host.files,
                                         .clock = p.host.clock,
                                         .messages = p.host.messages,
                                         .protection = p.host.protection,
                                         .locale = p.host.locale,
                                         .process = p.driver,
                                         .shell = p.host.shell,
                                         .porte = testing::porteDi(p.display, p.display),
                                         .printer = p.host.printer},
                          p.host.context.paths);
    context.cfg = p.host.context.cfg;
    fiscal::ConfigurazioneMisuratore cfg = p.cfg;
    cfg.MF_File_Output = p.folder / "MF_File_Output.txt";
    fiscal::ConsegnaMisuratore delivery(context, cfg);
    const std::string job = p.folder / "scontrino.txt";
    for (auto _ : state) {
        if (testing::runToEnd(context.services.clock, delivery.LanciaFileMF(job)) != core::Esito::Consegnato) state.SkipWithError("not handed over");
    }
}
BENCHMARK(BM_HandOverAnsweredReceipt)->Unit(benchmark::kMicrosecond);

void BM_HandOverFloor(benchmark::State& state) {
    Program p;
    platform::Files& files = p.host.files;
    const std::string job = p.folder / "scontrino.txt";
    const std::string mfFile = p.folder / "MF_File.txt";
    const std::string answer = p.folder / "MF_File_Output.txt";
    for (auto _ : state) {
        files.entryExists(answer);
        files.copy(job, mfFile);
        files.append(answer, "OK\r\n");  // the stand-in driver's own work, as above
        files.fileExists(answer);
        files.remove(answer);
    }
}
BENCHMARK(BM_HandOverFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

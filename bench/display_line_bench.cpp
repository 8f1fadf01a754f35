// A two-line display file, from the call that shows it to its last byte at the far end of the
// line, against the time those bytes take on a 9600 baud line (10 bits a byte: the physical
// limit). The pseudo-terminal carries bytes at once, so the time measured is the program's
// own cost on top of the line time; the aim is that cost within 10 % of the line time + 1 ms.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Context.h"
#include "display/ConsegnaDisplay.h"
#include "platform/posix/PosixSerialPort.h"
#include "HostProgram.h"
#include "support/ProgramLoop.h"

namespace {

using namespace pontix;

// The display's line: the program writes to the terminal end, the bench reads the other.
struct Line {
    Line() {
        farEnd = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(farEnd);
        ::unlockpt(farEnd);
        device = ::ptsname(farEnd);
        termios t{};
        ::tcgetattr(farEnd, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(farEnd, TCSANOW, &t);
    }
    ~Line() { ::close(farEnd); }
    void receive(std::size_t count) {
        char buffer[256];
        for (std::size_t got = 0; got < count;) {
            pollfd p{farEnd, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) return;
            const ssize_t n = ::read(farEnd, buffer, sizeof buffer);
            if (n > 0) got += static_cast<std::size_t>(n);
        }
    }
    int farEnd = -1;
    std::string device;
};

struct Program {
    Program() {
        cfg.Display_Active = true;
        cfg.Display_Type = "ASEM";
        cfg.Display_File = folder / "Display.txt";
        cfg.Display_Delay = 0;
        port.setPortNumber(1);
    }
    void drop(const std::string& bytes) {
        std::ofstream(folder.root / "Display.txt", std::ios::binary) << bytes;
    }

    bench::BenchFolder folder{"display"};
    Line line;
    platform::posix::PosixSerialPort port{[this](int) { return line.device; }};
    bench::HostProgram host{folder, port};
    core::Context& context = host.context;
    display::ConfigurazioneDisplay cfg;
    display::ConsegnaDisplay output{context, cfg};
};

void BM_TwoLineDisplayFileToItsLastByte(benchmark::State& state) {
    Program program;
    const std::string file = "Benvenuti da noi\r\nTotale \x80 12,50\r\n";
    const std::size_t bytes = (3 + 16 + 1) + (3 + 14 + 1);
    const double lineSeconds = bytes * 10.0 / 9600.0;
    for (auto _ : state) {
        program.drop(file);
        const auto start = std::chrono::steady_clock::now();
        testing::runToEnd(program.context.services.clock, program.output.LanciaFileDLY());
        program.line.receive(bytes);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
    state.counters["line_ms"] = lineSeconds * 1000.0;
    state.counters["allowed_ms"] = (0.1 * lineSeconds + 0.001) * 1000.0;
}
BENCHMARK(BM_TwoLineDisplayFileToItsLastByte)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

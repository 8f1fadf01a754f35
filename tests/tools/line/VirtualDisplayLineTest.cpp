// The virtual display program on a real serial line: the display output writes a display file
// through termios to one end of a socat pty pair, and PontixDisplay --once, listening on the
// other end, prints the two rows of the model.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "../../platform/posix/SerialPtyPair.h"
#include "core/Context.h"
#include "display/ConsegnaDisplay.h"
#include "platform/posix/PosixSerialPort.h"
#include "support/ProgramLoop.h"
#include "support/TestFolder.h"
#include "support/TestServices.h"

namespace pontix::testing {
namespace {

// PontixDisplay started on a line, its standard output read back once it ends.
class DisplayProgram {
public:
    DisplayProgram(const std::string& model, const std::string& port) {
        if (::pipe(out_) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Carried out in the child in this order: the pipe's write end becomes its standard
        // output, then both original descriptors are closed.
        posix_spawn_file_actions_adddup2(&actions, out_[1], 1);
        posix_spawn_file_actions_addclose(&actions, out_[0]);
        posix_spawn_file_actions_addclose(&actions, out_[1]);
        std::vector<std::string> args{PONTIX_DISPLAY_TOOL, "--model", model, "--port", port, "--once"};
        // These pointers lead into the strings of `args`, which must stay unchanged until
        // posix_spawn returns; the null pointer ends the list.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, PONTIX_DISPLAY_TOOL, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out_[1]);
        if (spawned != 0) throw std::runtime_error("PontixDisplay cannot be started");
    }
    // Once output() has waited for the program, pid_ is -1 and only the pipe is left to close;
    // otherwise the program is stopped and waited for here, so that no zombie stays behind.
    ~DisplayProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            finish();
        }
        ::close(out_[0]);
    }
    DisplayProgram(const DisplayProgram&) = delete;
    DisplayProgram& operator=(const DisplayProgram&) = delete;

    // Everything it printed, and whether it ended by itself with status 0.
    std::string output(bool& endedWell) {
        std::string text;
        char buffer[256];
        // Each wait lasts up to 20 seconds and starts anew after every piece read. The read gives
        // 0 when no write end is left open, which is why the constructor closes the parent's own
        // copy after the spawn.
        for (pollfd p{out_[0], POLLIN, 0}; ::poll(&p, 1, 20000) > 0;) {
            const ssize_t n = ::read(out_[0], buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        endedWell = finish() == 0;
        return text;
    }

private:
    // The exit status, or -1 when the program was ended by a signal or there is nothing to wait
    // for. pid_ is cleared once waited for, as the system may give that number to another process.
    int finish() {
        int status = -1;
        if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int out_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// Waits until the program holds the port (it locks the device it listens on).
bool heldByAnother(const std::string& device) {
    // Up to 500 tries, 10 ms apart: about five seconds. A probe that does open is closed at once,
    // or it would itself keep the program off the port.
    for (int i = 0; i < 500; ++i) {
        platform::posix::PosixSerialPort probe([&](int) { return device; });
        if (!probe.open()) return true;
        probe.close();
        ::usleep(10000);
    }
    return false;
}

struct Case {
    const char* type;
    std::string file;
    std::string screen;
};

// KUBE-D spreads one line over both rows: of its 41 characters, 20 go on each and the final % is
// dropped. POSLINE's upper row takes 19, so "cassa" ends as "cas". The bytes \xE8 and \x80 must
// come out unchanged.
const Case kCases[] = {
    {"ASEM", "Buongiorno\r\nTotale 12,50\r\n", "Buongiorno\nTotale 12,50\n"},
    {"WINCOR-NIXDORF", "Buongiorno\r\nTotale 12,50\r\n", "Buongiorno\nTotale 12,50\n"},
    {"KUBE-D", "Benvenuti alla cassa, oggi sconti del 10%\r\n", "Benvenuti alla cassa\n, oggi sconti del 10\n"},
    {"CD1-01", "Buongiorno\r\nCaff\xE8 \x80 1,20\r\n", "Buongiorno\nCaff\xE8 \x80 1,20\n"},
    {"POSLINE", "Un saluto dalla cassa\r\nTotale 12,50\r\n", "Un saluto dalla cas\nTotale 12,50\n"},
};

TEST(VirtualDisplayLine, PrintsTheRowsOfEachModelFromTheLine) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        SerialPtyPair pair;
        DisplayProgram program(c.type, pair.readerEnd());
        // Nothing is sent before the program holds its end, and the probing of that end is over by
        // then.
        ASSERT_TRUE(heldByAnother(pair.readerEnd()));

        TestFolder folder;
        TestServices doubles;
        // The port number asked for is ignored: every open goes to the pair's device end.
        platform::posix::PosixSerialPort port([&](int) { return pair.deviceEnd(); });
        // Only the display's port is real here; the clock and the other services remain doubles.
        core::Context context{doubles.services(folder.files(), {.display = &port}),
                              core::SystemPaths{folder.path()}};
        display::ConfigurazioneDisplay cfg;
        cfg.Display_Active = true;
        cfg.Display_Type = c.type;
        cfg.Display_File = folder / "Display.txt";
        folder.write("Display.txt", c.file);
        // The temporary ConsegnaDisplay lives until the whole expression ends, so it is still
        // there while runToEnd works.
        testing::runToEnd(doubles.clock, display::ConsegnaDisplay(context, cfg).LanciaFileDLY());

        bool endedWell = false;
        EXPECT_EQ(program.output(endedWell), c.screen);
        EXPECT_TRUE(endedWell);
    }
}

}  // namespace
}  // namespace pontix::testing

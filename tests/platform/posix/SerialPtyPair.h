#pragma once
// A serial line for tests: socat joins two pseudo-terminals, so what the program writes on one
// end is read back, byte for byte, on the other.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace pontix::testing {

class SerialPtyPair {
public:
    SerialPtyPair() {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        std::vector<std::string> args{"socat", "-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawnp(&pid_, "socat", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            throw std::runtime_error("socat cannot be started");
        }
        readAnnouncements(out[0]);
        ::close(out[0]);
        reader_ = ::open(readerEnd_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (reader_ < 0) throw std::runtime_error("cannot open " + readerEnd_);
        termios t{};
        ::tcgetattr(reader_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(reader_, TCSANOW, &t);
    }
    ~SerialPtyPair() {
        if (reader_ >= 0) ::close(reader_);
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    SerialPtyPair(const SerialPtyPair&) = delete;
    SerialPtyPair& operator=(const SerialPtyPair&) = delete;

    // The end the program writes to, and the one the test reads.
    const std::string& deviceEnd() const { return deviceEnd_; }
    const std::string& readerEnd() const { return readerEnd_; }

    // Reads until `count` bytes have come, or the line has been quiet for `quiet`.
    std::string read(std::size_t count, std::chrono::milliseconds quiet = std::chrono::seconds(10)) {
        std::string bytes;
        char buffer[65536];
        while (bytes.size() < count) {
            pollfd p{reader_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(quiet.count())) <= 0) break;
            const ssize_t n = ::read(reader_, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }

private:
    // socat names both ends ("PTY is /dev/pts/N") before it starts to carry bytes.
    void readAnnouncements(int fd) {
        std::string log;
        char buffer[512];
        std::vector<std::string> ends;
        while (log.find("starting data transfer loop") == std::string::npos) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) throw std::runtime_error("socat ended: " + log);
            log.append(buffer, static_cast<std::size_t>(n));
        }
        for (std::size_t at = 0; (at = log.find("PTY is ", at)) != std::string::npos;) {
            at += 7;
            ends.push_back(log.substr(at, log.find('\n', at) - at));
        }
        if (ends.size() != 2) throw std::runtime_error("socat said: " + log);
        deviceEnd_ = ends[0];
        readerEnd_ = ends[1];
    }

    pid_t pid_ = -1;
    int reader_ = -1;
    std::string deviceEnd_, readerEnd_;
};

}  // namespace pontix::testing

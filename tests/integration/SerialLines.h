#pragma once
// Real serial lines for the integration tests: what the program writes on one end of a line is
// read back at the other. On the host each line is a socat pty pair, written through termios;
// in the Windows build the program writes through the Windows serial code to COM ports that
// Wine maps to socat ptys (display_line_wine.sh sets that up and names the ports in
// PONTIX_DISPLAY_LINES).
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/SerialPort.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>

#include "platform/win32/Owned.h"
#include "platform/win32/Win32SerialPort.h"
#else
#include "../platform/posix/SerialPtyPair.h"
#include "platform/posix/PosixSerialPort.h"
#endif

namespace pontix::testing {

#ifdef _WIN32
// The far end of a line, as the COM port Wine maps to it.
class FarEnd {
public:
    explicit FarEnd(int com) {
        const std::string name = "\\\\.\\COM" + std::to_string(com);
        port_.reset(::CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!port_.valid()) return;
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        ::GetCommState(port_.get(), &dcb);
        ::BuildCommDCBA("9600,N,8,1", &dcb);
        dcb.fBinary = TRUE;
        ::SetCommState(port_.get(), &dcb);
        COMMTIMEOUTS timeouts{};
        timeouts.ReadTotalTimeoutConstant = 10000;  // a bound for a missing byte, not a measure
        ::SetCommTimeouts(port_.get(), &timeouts);
        ::PurgeComm(port_.get(), PURGE_RXCLEAR);
    }
    bool valid() const { return port_.valid(); }
    std::string read(std::size_t count) {
        std::string bytes;
        char buffer[65536];
        while (bytes.size() < count) {
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(std::min(sizeof buffer, count - bytes.size()));
            if (!::ReadFile(port_.get(), buffer, want, &got, nullptr) || got == 0) break;
            bytes.append(buffer, got);
        }
        return bytes;
    }

private:
    platform::win32::OwnedFile port_;
};

struct Line {
    int port = 0;
    std::unique_ptr<FarEnd> farEnd;
    std::string read(std::size_t count) { return farEnd->read(count); }
};

// "5:6,7:8": the port the program writes to, and the port of the far end, for two lines.
inline Line lineFromEnvironment(int index) {
    const char* text = std::getenv("PONTIX_DISPLAY_LINES");
    Line line;
    int ports[4] = {};
    if (text == nullptr || std::sscanf(text, "%d:%d,%d:%d", &ports[0], &ports[1], &ports[2], &ports[3]) != 4)
        return line;
    line.port = ports[index * 2];
    line.farEnd = std::make_unique<FarEnd>(ports[index * 2 + 1]);
    if (!line.farEnd->valid()) line.port = 0;
    return line;
}

class Lines {
public:
    Lines() : a_(lineFromEnvironment(0)), b_(lineFromEnvironment(1)) {}
    bool ready() const { return a_.port != 0 && b_.port != 0; }
    Line& a() { return a_; }
    Line& b() { return b_; }
    std::unique_ptr<platform::SerialPort> newPort() {
        return std::make_unique<platform::win32::Win32SerialPort>();
    }

private:
    Line a_, b_;
};
#else
struct Line {
    int port;
    std::unique_ptr<SerialPtyPair> pair = std::make_unique<SerialPtyPair>();
    std::string read(std::size_t count) { return pair->read(count); }
    // The device unplugged and plugged in again: its line goes, and a new one comes up for the
    // same port number.
    void replug() {
        pair.reset();
        pair = std::make_unique<SerialPtyPair>();
    }
};

class Lines {
public:
    bool ready() const { return true; }
    Line& a() { return a_; }
    Line& b() { return b_; }
    std::unique_ptr<platform::SerialPort> newPort() {
        return std::make_unique<platform::posix::PosixSerialPort>([this](int n) -> std::string {
            if (n == a_.port) return a_.pair->deviceEnd();
            if (n == b_.port) return b_.pair->deviceEnd();
            return "/dev/pontix-no-such-port";
        });
    }

private:
    Line a_{3};
    Line b_{4};
};
#endif

}  // namespace pontix::testing

#include "platform/posix/PosixSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <optional>
#include <sstream>
#include <vector>

namespace pontix::platform::posix {

namespace {

struct LineSettings {
    long baud = 0;
    char parity = 'N';
    int dataBits = 8;
    int stopBits = 1;
};

struct Speed {
    long baud;
    speed_t code;
};

constexpr Speed kSpeeds[] = {
    {110, B110},     {300, B300},     {600, B600},     {1200, B1200},   {2400, B2400},
    {4800, B4800},   {9600, B9600},   {19200, B19200}, {38400, B38400},
#ifdef B57600
    {57600, B57600},
#endif
#ifdef B115200
    {115200, B115200},
#endif
};

std::optional<speed_t> speedCode(long baud) {
    for (const Speed& s : kSpeeds)
        if (s.baud == baud) return s.code;
    return std::nullopt;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<long> wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "9600,N,8,1": baud rate, parity letter (N, E or O), data bits (5 to 8), stop bits (1 or 2).
std::optional<LineSettings> parseLineSettings(const std::string& text) {
    std::vector<std::string> fields;
    std::istringstream in(text);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(trimmed(field));
    if (fields.size() != 4 || fields[1].size() != 1) return std::nullopt;
    LineSettings line;
    const auto baud = wholeNumber(fields[0]);
    const auto data = wholeNumber(fields[2]);
    const auto stop = wholeNumber(fields[3]);
    if (!baud || !speedCode(*baud) || !data || *data < 5 || *data > 8 || !stop ||
        (*stop != 1 && *stop != 2))
        return std::nullopt;
    line.baud = *baud;
    line.parity = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[1][0])));
    if (line.parity != 'N' && line.parity != 'E' && line.parity != 'O') return std::nullopt;
    line.dataBits = static_cast<int>(*data);
    line.stopBits = static_cast<int>(*stop);
    return line;
}

tcflag_t sizeFlag(int dataBits) {
    switch (dataBits) {
        case 5: return CS5;
        case 6: return CS6;
        case 7: return CS7;
        default: return CS8;
    }
}

tcflag_t lineFlags(const LineSettings& line) {
    tcflag_t flags = sizeFlag(line.dataBits);
    if (line.parity != 'N') flags |= PARENB;
    if (line.parity == 'O') flags |= PARODD;
    if (line.stopBits == 2) flags |= CSTOPB;
    return flags;
}

constexpr tcflag_t kLineMask = CSIZE | PARENB | PARODD | CSTOPB;

void makeRaw(termios& t) {
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~kLineMask;
    t.c_cflag |= CREAD | CLOCAL;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

void applyHandshaking(termios& t, Handshaking handshaking) {
    if (handshaking == Handshaking::XonXoff || handshaking == Handshaking::Both)
        t.c_iflag |= IXON | IXOFF;
#ifdef CRTSCTS
    t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    if (handshaking == Handshaking::RtsCts || handshaking == Handshaking::Both) t.c_cflag |= CRTSCTS;
#endif
}

// A bound on one write, so a line that stops taking bytes cannot hold the program: twice the
// time the bytes take on the line, plus two seconds.
std::chrono::milliseconds writeAllowance(std::size_t bytes, long baud) {
    return std::chrono::milliseconds(2000 + static_cast<long long>(bytes) * 20000 / baud);
}

}  // namespace

PosixSerialPort::PosixSerialPort(DevicePath devicePath) : devicePath_(std::move(devicePath)) {}

PosixSerialPort::~PosixSerialPort() { close(); }

std::string PosixSerialPort::defaultDevicePath(int portNumber) {
    return "/dev/ttyS" + std::to_string(portNumber - 1);
}

bool PosixSerialPort::acceptsSettings(const std::string& settings) const {
    return parseLineSettings(settings).has_value();
}

bool PosixSerialPort::open() {
    if (isOpen()) return true;
    if (portNumber() < 1) return false;
    const std::string path = devicePath_(portNumber());
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // A port held by another program stays its own.
    if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || !configure(fd)) {
        ::close(fd);
        return false;
    }
#ifdef TIOCEXCL
    ::ioctl(fd, TIOCEXCL);
#endif
    fd_ = fd;
    return true;
}

// Applies the line settings and handshaking, then reads back the speed and stop bits: a device
// that did not take them is not used. Data bits and parity are not read back, because
// pseudo-terminals and some adapters report 8 bits without parity whatever they were given.
bool PosixSerialPort::configure(int fd) const {
    const auto line = parseLineSettings(settings());
    termios t{};
    if (!line || ::tcgetattr(fd, &t) != 0) return false;
    makeRaw(t);
    t.c_cflag |= lineFlags(*line);
    applyHandshaking(t, handshaking());
    const speed_t speed = *speedCode(line->baud);
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0) return false;
    if (::tcsetattr(fd, TCSANOW, &t) != 0) return false;
    termios applied{};
    if (::tcgetattr(fd, &applied) != 0) return false;
    return ::cfgetospeed(&applied) == speed && (applied.c_cflag & CSTOPB) == (lineFlags(*line) & CSTOPB);
}

void PosixSerialPort::close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

Written PosixSerialPort::write(const std::string& bytes) {
    if (!isOpen()) return Written::Nothing;
    const std::size_t taken = send(bytes);
    if (taken == bytes.size()) return Written::All;
    return taken == 0 ? Written::Nothing : Written::Part;
}

// The host's writes are over before they return: the caller learns at once what they took.
bool PosixSerialPort::startWrite(std::string bytes) {
    if (!isOpen()) return false;
    taken_ = send(bytes);
    return true;
}

std::optional<std::size_t> PosixSerialPort::sent() { return taken_; }

std::size_t PosixSerialPort::send(const std::string& bytes) {
    const auto line = parseLineSettings(settings());
    const long baud = line ? line->baud : 9600;
    const auto deadline = std::chrono::steady_clock::now() + writeAllowance(bytes.size(), baud);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if ((n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) || left.count() <= 0) {
            // The line does not take bytes: the rest of this output fails at once instead of
            // waiting on every write, and the next open starts afresh.
            close();
            return sent;
        }
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
    return sent;
}

std::optional<std::string> PosixSerialPort::read(int waitMs) {
    if (!isOpen()) return std::nullopt;
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, waitMs);
    if (ready < 0) return errno == EINTR ? std::optional<std::string>(std::string()) : std::nullopt;
    if (ready == 0) return std::string();
    // A hang-up with nothing left to read: the line is gone (socat ended, the adapter pulled).
    if ((p.revents & POLLIN) == 0) return std::nullopt;
    char buffer[512];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return std::string();
    return std::nullopt;
}

}  // namespace pontix::platform::posix

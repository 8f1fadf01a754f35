#include "platform/win32/Win32SerialPort.h"

#include <climits>

namespace pontix::platform::win32 {

namespace {

bool buildLine(const std::string& settings, DCB& dcb) {
    return ::BuildCommDCBA(settings.c_str(), &dcb) != FALSE;
}

void applyHandshaking(DCB& dcb, Handshaking handshaking) {
    const bool software = handshaking == Handshaking::XonXoff || handshaking == Handshaking::Both;
    const bool hardware = handshaking == Handshaking::RtsCts || handshaking == Handshaking::Both;
    dcb.fOutX = software;
    dcb.fInX = software;
    dcb.fOutxCtsFlow = hardware;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fRtsControl = hardware ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
}

// Data bits and parity are not compared: ports backed by pseudo-terminals (Wine) and some
// adapters report 8 bits without parity whatever they were given.
bool sameLine(const DCB& wanted, const DCB& applied) {
    return wanted.BaudRate == applied.BaudRate && wanted.StopBits == applied.StopBits;
}

// Reads return at once with what has arrived. A write may take twice the time its bytes need on the line, plus two
// seconds, so a line that stops taking bytes cannot hold the program.
COMMTIMEOUTS timeoutsFor(DWORD baud) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutMultiplier = baud == 0 ? 1 : (20000 + baud - 1) / baud;
    timeouts.WriteTotalTimeoutConstant = 2000;
    return timeouts;
}

}  // namespace

bool Win32SerialPort::acceptsSettings(const std::string& settings) const {
    if (settings.find_first_not_of(' ') == std::string::npos) return false;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    return buildLine(settings, dcb);
}

bool Win32SerialPort::open() {
    if (isOpen()) return true;
    if (portNumber() < 1) return false;
    const std::string device = "\\\\.\\COM" + std::to_string(portNumber());
    OwnedFile port(::CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    if (!port.valid() || !configure(port.get())) return false;
    port_ = std::move(port);
    return true;
}

// Buffer sizes, line settings, handshaking and timeouts; the speed and stop bits are read back,
// and a port that did not take them is not used.
bool Win32SerialPort::configure(HANDLE port) const {
    ::SetupComm(port, static_cast<DWORD>(inputBufferSize()), static_cast<DWORD>(outputBufferSize()));
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(port, &dcb) || !buildLine(settings(), dcb)) return false;
    applyHandshaking(dcb, handshaking());
    dcb.fBinary = TRUE;
    dcb.fAbortOnError = FALSE;
    if (!::SetCommState(port, &dcb)) return false;
    DCB applied{};
    applied.DCBlength = sizeof applied;
    if (!::GetCommState(port, &applied) || !sameLine(dcb, applied)) return false;
    COMMTIMEOUTS timeouts = timeoutsFor(dcb.BaudRate);
    return ::SetCommTimeouts(port, &timeouts) != FALSE;
}

Written Win32SerialPort::write(const std::string& bytes) {
    if (!isOpen()) return Written::Nothing;
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const std::size_t left = bytes.size() - sent;
        const DWORD chunk = left > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<DWORD>(left);
        DWORD written = 0;
        const bool taken = ::WriteFile(port_.get(), bytes.data() + sent, chunk, &written, nullptr) != FALSE;
        sent += written;
        if (!taken || written == 0) {
            // The line does not take bytes: the rest of this output fails at once instead of
            // waiting on every write, and the next open starts afresh.
            close();
            return sent == 0 ? Written::Nothing : Written::Part;
        }
    }
    return Written::All;
}

// The port's reads return at once, so the wait is a short sleep between them.
std::optional<std::string> Win32SerialPort::read(int waitMs) {
    if (!isOpen()) return std::nullopt;
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(waitMs < 0 ? 0 : waitMs);
    for (;;) {
        char buffer[512];
        DWORD got = 0;
        if (!::ReadFile(port_.get(), buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
        if (got > 0) return std::string(buffer, got);
        if (::GetTickCount64() >= deadline) return std::string();
        ::Sleep(10);
    }
}

}  // namespace pontix::platform::win32

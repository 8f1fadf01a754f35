#include "platform/win32/Win32SerialPort.h"

#include <utility>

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

// A write may take twice the time its bytes need on the line, plus two seconds, so a line that
// stops taking bytes cannot hold the program.
constexpr DWORD kWriteConstantMs = 2000;
DWORD msPerByte(DWORD baud) { return baud == 0 ? 1 : (20000 + baud - 1) / baud; }

DWORD writeAllowanceMs(std::size_t bytes, DWORD baud) {
    const ULONGLONG total = kWriteConstantMs + static_cast<ULONGLONG>(msPerByte(baud)) * bytes;
    return total > MAXDWORD - 1 ? MAXDWORD - 1 : static_cast<DWORD>(total);
}

// Reads return at once with what has arrived.
COMMTIMEOUTS timeoutsFor(DWORD baud) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutMultiplier = msPerByte(baud);
    timeouts.WriteTotalTimeoutConstant = kWriteConstantMs;
    return timeouts;
}

// A write the system has not ended a while after its own time is up is called off: the line is
// held no longer than that whatever the driver does.
constexpr DWORD kGraceMs = 1000;

// The bytes a write took, once it has ended.
std::optional<DWORD> ended(HANDLE port, OVERLAPPED& overlapped, BOOL wait) {
    DWORD written = 0;
    if (::GetOverlappedResult(port, &overlapped, &written, wait)) return written;
    if (::GetLastError() == ERROR_IO_INCOMPLETE) return std::nullopt;
    return written;  // ended short: its time ran out, or the line failed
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
    if (!written_.valid()) written_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!read_.valid()) read_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!written_.valid() || !read_.valid()) return false;
    const std::string device = "\\\\.\\COM" + std::to_string(portNumber());
    OwnedFile port(::CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
    DWORD baud = 0;
    if (!port.valid() || !configure(port.get(), baud)) return false;
    port_ = std::move(port);
    baud_ = baud;
    return true;
}

void Win32SerialPort::close() {
    if (output_.pending) finish(true);
    port_.reset();
}

// Buffer sizes, line settings, handshaking and timeouts; the speed and stop bits are read back,
// and a port that did not take them is not used.
bool Win32SerialPort::configure(HANDLE port, DWORD& baud) const {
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
    baud = dcb.BaudRate;
    return ::SetCommTimeouts(port, &timeouts) != FALSE;
}

bool Win32SerialPort::startWrite(std::string bytes) {
    if (output_.pending) finish(true);
    if (!isOpen()) return false;
    output_.bytes = std::move(bytes);
    output_.taken.reset();
    if (output_.bytes.empty()) {
        output_.taken = 0;
        return true;
    }
    const DWORD size = output_.bytes.size() > MAXDWORD ? MAXDWORD : static_cast<DWORD>(output_.bytes.size());
    ::ResetEvent(written_.get());
    output_.overlapped = OVERLAPPED{};
    output_.overlapped.hEvent = written_.get();
    DWORD written = 0;
    if (::WriteFile(port_.get(), output_.bytes.data(), size, &written, &output_.overlapped)) {
        taken(written);
    } else if (::GetLastError() == ERROR_IO_PENDING) {
        output_.pending = true;
        output_.deadline = ::GetTickCount64() + writeAllowanceMs(size, baud_) + kGraceMs;
    } else {
        taken(0);
    }
    return true;
}

std::optional<std::size_t> Win32SerialPort::sent() {
    if (output_.pending) finish(false);
    return output_.taken;
}

// The write on its way once it has ended (waited for when `wait`), called off once its time is
// past: what it took. 0 while it is still on its way and not waited for.
std::size_t Win32SerialPort::finish(bool wait) {
    for (;;) {
        std::optional<DWORD> written = ended(port_.get(), output_.overlapped, FALSE);
        const ULONGLONG now = ::GetTickCount64();
        if (!written && now >= output_.deadline) {
            ::CancelIoEx(port_.get(), &output_.overlapped);
            written = ended(port_.get(), output_.overlapped, TRUE).value_or(0);
        }
        if (written) {
            output_.pending = false;
            taken(*written);
            return *written;
        }
        if (!wait) return 0;
        ::WaitForSingleObject(written_.get(), static_cast<DWORD>(output_.deadline - now));
    }
}

// A line that took not one byte in its time does not take bytes: the rest of this output fails
// at once instead of waiting on every write, and the next open starts afresh.
void Win32SerialPort::taken(std::size_t bytes) {
    output_.taken = bytes;
    if (bytes == 0 && !output_.bytes.empty()) port_.reset();
}

Written Win32SerialPort::write(const std::string& bytes) {
    if (!isOpen()) return Written::Nothing;
    std::size_t sent = 0;
    do {
        if (!startWrite(bytes.substr(sent))) break;
        const std::size_t took = output_.pending ? finish(true) : output_.taken.value_or(0);
        if (took == 0 && sent < bytes.size()) break;
        sent += took;
    } while (sent < bytes.size());
    if (sent == bytes.size()) return Written::All;
    return sent == 0 ? Written::Nothing : Written::Part;
}

// A read ends at once with what has arrived, or, where the system keeps it waiting for a byte,
// when the wait is over: then it is called off with whatever it has.
std::optional<std::string> Win32SerialPort::read(int waitMs) {
    if (!isOpen()) return std::nullopt;
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(waitMs < 0 ? 0 : waitMs);
    for (;;) {
        char buffer[512];
        OVERLAPPED overlapped{};
        overlapped.hEvent = read_.get();
        ::ResetEvent(read_.get());
        DWORD got = 0;
        if (!::ReadFile(port_.get(), buffer, sizeof buffer, &got, &overlapped)) {
            if (::GetLastError() != ERROR_IO_PENDING) return std::nullopt;
            const ULONGLONG now = ::GetTickCount64();
            ::WaitForSingleObject(read_.get(), now < deadline ? static_cast<DWORD>(deadline - now) : 0);
            if (!::GetOverlappedResult(port_.get(), &overlapped, &got, FALSE)) {
                ::CancelIoEx(port_.get(), &overlapped);
                if (!::GetOverlappedResult(port_.get(), &overlapped, &got, TRUE) &&
                    ::GetLastError() != ERROR_OPERATION_ABORTED)
                    return std::nullopt;
            }
        }
        if (got > 0) return std::string(buffer, got);
        if (::GetTickCount64() >= deadline) return std::string();
        ::Sleep(10);
    }
}

}  // namespace pontix::platform::win32

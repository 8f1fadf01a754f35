#pragma once
// The product's serial port: the device \\.\COMn, with the line settings of the system's
// "9600,N,8,1" form as the platform's own mode text reads them. Its writes are overlapped, so one
// the line takes slowly holds only the caller that waits for it.
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/SerialPortBase.h"
#include "platform/win32/Owned.h"

namespace pontix::platform::win32 {

class Win32SerialPort final : public SerialPortBase {
public:
    Win32SerialPort() = default;
    ~Win32SerialPort() override { close(); }
    Win32SerialPort(const Win32SerialPort&) = delete;
    Win32SerialPort& operator=(const Win32SerialPort&) = delete;

    bool open() override;
    void close() override;
    bool isOpen() const override { return port_.valid(); }
    Written write(const std::string& bytes) override;
    bool startWrite(std::string bytes) override;
    std::optional<std::size_t> sent() override;
    // For a listener at the far end of a line (the program itself never reads): the bytes that
    // arrive within `waitMs`, empty when none; nothing when the port is closed or fails.
    std::optional<std::string> read(int waitMs);

protected:
    bool acceptsSettings(const std::string& settings) const override;

private:
    // The bytes of a write on their way: the system reads them from here until it is done.
    struct Output {
        std::string bytes;
        OVERLAPPED overlapped{};
        bool pending = false;
        ULONGLONG deadline = 0;  // past it, a write the system did not end is called off
        std::optional<std::size_t> taken;
    };
    bool configure(HANDLE port, DWORD& baud) const;
    std::size_t finish(bool wait);
    void taken(std::size_t bytes);

    OwnedFile port_;
    OwnedHandle written_;  // signalled when a write ends
    OwnedHandle read_;     // the same for a read
    Output output_;
    DWORD baud_ = 9600;
};

}  // namespace pontix::platform::win32

#pragma once
// The product's serial port: the device \\.\COMn, with the line settings of the system's
// "9600,N,8,1" form as the platform's own mode text reads them.
#include <windows.h>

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
    void close() override { port_.reset(); }
    bool isOpen() const override { return port_.valid(); }
    Written write(const std::string& bytes) override;
    // For a listener at the far end of a line (the program itself never reads): the bytes that
    // arrive within `waitMs`, empty when none; nothing when the port is closed or fails.
    std::optional<std::string> read(int waitMs);

protected:
    bool acceptsSettings(const std::string& settings) const override;

private:
    bool configure(HANDLE port) const;

    OwnedFile port_;
};

}  // namespace pontix::platform::win32

#pragma once
// A serial port of the host: a terminal device driven through termios, raw, with the line
// settings of the system's "9600,N,8,1" form.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/SerialPortBase.h"

namespace pontix::platform::posix {

class PosixSerialPort final : public SerialPortBase {
public:
    // The device that stands for port number n; by default COMn is /dev/ttyS(n-1).
    using DevicePath = std::function<std::string(int portNumber)>;

    explicit PosixSerialPort(DevicePath devicePath = defaultDevicePath);
    ~PosixSerialPort() override;
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    bool open() override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    Written write(const std::string& bytes) override;
    bool startWrite(std::string bytes) override;
    std::optional<std::size_t> sent() override;
    // For a listener at the far end of a line (the program itself never reads): the bytes that
    // arrive within `waitMs`, empty when none; nothing when the line is closed or gone.
    std::optional<std::string> read(int waitMs);

    static std::string defaultDevicePath(int portNumber);

protected:
    bool acceptsSettings(const std::string& settings) const override;

private:
    bool configure(int fd) const;
    // What the line took of the bytes before it stopped taking them (when it closes the port).
    std::size_t send(const std::string& bytes);

    DevicePath devicePath_;
    int fd_ = -1;
    std::size_t taken_ = 0;
};

}  // namespace pontix::platform::posix

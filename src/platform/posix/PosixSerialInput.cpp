/*
 * Reads a serial line through the program's own port class, bound to one device path whatever its
 * port number. A caller receives an object only once the line is open.
 */
#include <cctype>

#include "platform/SerialInput.h"
#include "platform/posix/PosixSerialPort.h"

namespace pontix::platform {

namespace {

class PosixSerialInput final : public SerialInput {
public:
    explicit PosixSerialInput(const std::string& device)
        : port_([device](int) { return device; }) {}

    bool open(const std::string& settings) {
        port_.setSettings(settings);
        // The port keeps its old settings when it refuses new ones, so reading them back reveals a
        // refusal.
        return port_.settings() == settings && port_.open();
    }
    std::optional<std::string> read(int waitMs) override { return port_.read(waitMs); }

private:
    posix::PosixSerialPort port_;
};

bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::unique_ptr<SerialInput> openSerialInput(const std::string& port, const std::string& settings) {
    // At most three digits count as a port number, which also keeps stoi in range; "1234" is taken
    // as a path.
    const std::string device =
        allDigits(port) && port.size() < 4 ? posix::PosixSerialPort::defaultDevicePath(std::stoi(port)) : port;
    auto input = std::make_unique<PosixSerialInput>(device);
    if (!input->open(settings)) return nullptr;
    return input;
}

}  // namespace pontix::platform

/*
 * Opens a serial port for listening, given its name and a settings text. The name is turned into a
 * number before a port object is made; a bad name, settings that do not stick or a failed open all
 * give null.
 */
#include <cctype>

#include "platform/SerialInput.h"
#include "platform/win32/Win32SerialPort.h"

namespace pontix::platform {

namespace {

class Win32SerialInput final : public SerialInput {
public:
    bool open(int number, const std::string& settings) {
        port_.setPortNumber(number);
        port_.setSettings(settings);
        // Settings the port does not hold exactly as given stop here, before the device is opened.
        return port_.settings() == settings && port_.open();
    }
    std::optional<std::string> read(int waitMs) override { return port_.read(waitMs); }

private:
    win32::Win32SerialPort port_;
};

// "COM5", "com5" or "5"; nothing for any other text.
std::optional<int> portNumberOf(const std::string& port) {
    std::string digits = port;
    // "COM" alone is not longer than three characters, so it keeps its letters and fails the digit
    // check.
    if (digits.size() > 3 && (digits[0] == 'C' || digits[0] == 'c') && (digits[1] == 'O' || digits[1] == 'o') &&
        (digits[2] == 'M' || digits[2] == 'm'))
        digits = digits.substr(3);
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    for (const char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::stoi(digits);
}

}  // namespace

std::unique_ptr<SerialInput> openSerialInput(const std::string& port, const std::string& settings) {
    const auto number = portNumberOf(port);
    if (!number) return nullptr;
    auto input = std::make_unique<Win32SerialInput>();
    if (!input->open(*number, settings)) return nullptr;
    return input;
}

}  // namespace pontix::platform

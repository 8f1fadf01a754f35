#pragma once
// What every real serial port shares: the settings it keeps while closed and takes at open.
// A new port number or new line settings given to an open port close it, so that the next
// open uses them; a line settings text the port cannot use is refused and the old one stays.
#include <string>

#include "platform/SerialPort.h"

namespace pontix::platform {

class SerialPortBase : public SerialPort {
public:
    void setPortNumber(int number) final {
        if (number == number_) return;
        if (isOpen()) close();
        number_ = number;
    }
    int portNumber() const final { return number_; }
    void setSettings(const std::string& settings) final {
        if (settings == settings_ || !acceptsSettings(settings)) return;
        if (isOpen()) close();
        settings_ = settings;
    }
    std::string settings() const final { return settings_; }
    void setOutputBufferSize(int bytes) final { outputBufferSize_ = bytes; }
    void setInputBufferSize(int bytes) final { inputBufferSize_ = bytes; }
    void setHandshaking(Handshaking handshaking) final { handshaking_ = handshaking; }
    void setInputMode(InputMode mode) final { inputMode_ = mode; }

protected:
    virtual bool acceptsSettings(const std::string& settings) const = 0;

    int outputBufferSize() const { return outputBufferSize_; }
    int inputBufferSize() const { return inputBufferSize_; }
    Handshaking handshaking() const { return handshaking_; }
    InputMode inputMode() const { return inputMode_; }

private:
    int number_ = 1;
    std::string settings_ = "9600,N,8,1";
    int outputBufferSize_ = 512;
    int inputBufferSize_ = 1024;
    Handshaking handshaking_ = Handshaking::None;
    InputMode inputMode_ = InputMode::Text;
};

}  // namespace pontix::platform

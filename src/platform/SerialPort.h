#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace pontix::platform {

enum class Handshaking { None, XonXoff, RtsCts, Both };
enum class InputMode { Text, Binary };

// How much of one write reached the line: all of it, none (the port took not even its first
// byte, as a handle left stale by a device unplugged and plugged in again), or only a part.
enum class Written { All, Nothing, Part };

// A serial port as the system drives it: settings are taken while closed and used at open; a
// new port number or new line settings given to an open port close it.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    virtual void setPortNumber(int number) = 0;
    virtual int portNumber() const = 0;
    // Line settings in the form "9600,N,8,1".
    virtual void setSettings(const std::string& settings) = 0;
    virtual std::string settings() const = 0;
    virtual void setOutputBufferSize(int bytes) = 0;
    virtual void setInputBufferSize(int bytes) = 0;
    virtual void setHandshaking(Handshaking handshaking) = 0;
    virtual void setInputMode(InputMode mode) = 0;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // All: every byte is on its way to the line before this returns. A real port whose line
    // stops taking bytes closes itself, so a stuck line costs one bounded wait, not one per
    // write. A closed port writes Nothing; an open one writes an empty text whole (All).
    virtual Written write(const std::string& bytes) = 0;
    // The same for a caller that must not wait while the line takes the bytes: starts sending
    // them and comes back at once; false when the port is closed. One write at a time: closing
    // the port, or starting another, first waits for this one.
    virtual bool startWrite(std::string bytes) = 0;
    // Nothing while the bytes of the last `startWrite` are on their way; then how many of them
    // the line took in the time a write may take (twice their time on the line, plus two
    // seconds). None of them means the line stopped taking bytes: the port has closed itself.
    virtual std::optional<std::size_t> sent() = 0;
};

}  // namespace pontix::platform

#pragma once
// A serial line read from, as a device at the far end of the program's port reads it: the
// virtual customer display of the tools listens on one. The program itself never reads.
#include <memory>
#include <optional>
#include <string>

namespace pontix::platform {

class SerialInput {
public:
    virtual ~SerialInput() = default;
    // The bytes that arrive within `waitMs` milliseconds (those already there at once); empty
    // when none came; nothing when the line can no longer be read.
    virtual std::optional<std::string> read(int waitMs) = 0;
};

// The port "COM5" or "5" on Windows; on the host a device path (a pty) or a number n for
// /dev/ttyS(n-1). Opened with line settings such as "9600,N,8,1"; nothing when it cannot be.
std::unique_ptr<SerialInput> openSerialInput(const std::string& port, const std::string& settings);

}  // namespace pontix::platform

#pragma once
// The product's port probe: the device \\.\COMn opened as the devices open it, then closed.
#include "platform/PortProbe.h"

namespace pontix::platform::win32 {

class Win32PortProbe final : public PortProbe {
public:
    PortState probe(int number, const std::string& settings) override;
};

}  // namespace pontix::platform::win32

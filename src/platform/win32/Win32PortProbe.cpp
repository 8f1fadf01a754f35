#include "platform/win32/Win32PortProbe.h"

#include "platform/win32/Owned.h"
#include "platform/win32/Win32SerialPort.h"

namespace pontix::platform::win32 {

namespace {

// Why the port would not open: the device itself, asked for the same access, tells.
PortState whyNotOpened(int number) {
    const std::string device = "\\\\.\\COM" + std::to_string(number);
    const OwnedFile port(
        ::CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (port.valid()) return PortState::SettingsRefused;
    switch (::GetLastError()) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return PortState::InUse;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_UNIT: return PortState::Missing;
    default: return PortState::Fails;
    }
}

}  // namespace

// Opened by the same code the devices use, with their settings, so what opens here opens for them.
PortState Win32PortProbe::probe(int number, const std::string& settings) {
    if (number < 1) return PortState::Missing;
    Win32SerialPort port;
    port.setPortNumber(number);
    port.setSettings(settings);
    if (port.settings() != settings) return PortState::SettingsRefused;
    if (port.open()) {
        port.close();
        return PortState::Opens;
    }
    return whyNotOpened(number);
}

}  // namespace pontix::platform::win32

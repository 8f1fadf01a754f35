#pragma once
// Whether a serial port of this machine opens with a device's settings: opened and closed at
// once, nothing written to it.
#include <string>

namespace pontix::platform {

enum class PortState {
    Opens,            // it opened with the settings and was closed again
    HeldHere,         // this Pontix holds it open for its device: it works
    InUse,            // another program holds it
    Missing,          // this machine has no port of that number
    SettingsRefused,  // it opened, but does not take the settings
    Fails,            // it did not open, for another reason
    NotAsked,         // the Pontix that runs from the same folder did not answer, so it was left alone
};

class PortProbe {
public:
    virtual ~PortProbe() = default;
    // `settings` in the form "9600,N,8,1".
    virtual PortState probe(int number, const std::string& settings) = 0;
};

}  // namespace pontix::platform

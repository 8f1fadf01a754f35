#pragma once
// The devices the program drives, one line each in Dispositivi.cpp. What a device is (its keys,
// its folders, its look for work, its delivery, its name) lives in its own folder.
#include <span>
#include <vector>

#include "core/ChiaviIni.h"

namespace pontix::program {

struct ModuloDispositivo {
    std::span<const core::ChiaveIni> (*chiavi)();
};

// In the order the devices' keys stand in the key table.
std::span<const ModuloDispositivo> moduliDispositivi();

// The whole key table of "_Pontix.ini": the common keys and every device's.
const std::vector<core::ChiaveIni>& chiaviIni();

}  // namespace pontix::program

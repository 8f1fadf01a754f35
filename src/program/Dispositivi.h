#pragma once
// The devices the program drives, one line each in Dispositivi.cpp. What a device is (its keys,
// its folders, its look for work, its delivery, its name) lives in its own folder.
#include <span>
#include <vector>

#include "core/ChiaviIni.h"
#include "core/Diario.h"
#include "core/InboxTransfer.h"
#include "program/PollingCycle.h"

namespace pontix::program {

struct ModuloDispositivo {
    std::span<const core::ChiaveIni> (*chiavi)();
    std::span<const core::CartellaDiLavoro> cartelle;
};

// In the order the devices' keys stand in the key table.
std::span<const ModuloDispositivo> moduliDispositivi();

// Every device's working folders, by name: what a start finds there is set aside.
std::vector<core::CartellaDiLavoro> cartelleDiLavoro();

// The polling cycle's lanes, one a device, in the order they have their turn in a tick: the
// display shows with `lanciaFileDLY`, the receipt printer prints with `lanciaFileRF`, the fiscal
// and the pre-bill printer go through `transfer`.
std::vector<PollingCycle::Corsia> corsieDispositivi(core::Context& ctx, core::Routine<void> lanciaFileDLY,
                                                    core::InboxTransfer& transfer, core::Routine<void> lanciaFileRF);

// The whole key table of "_Pontix.ini": the common keys and every device's.
const std::vector<core::ChiaveIni>& chiaviIni();

}  // namespace pontix::program

#pragma once
// The devices the program drives, one line each in Dispositivi.cpp. What a device is (its keys,
// its folders, its look for work, its delivery, its name) lives in its own folder.
#include <functional>
#include <span>
#include <vector>

#include "core/ChiaviIni.h"
#include "core/Device.h"
#include "core/Diario.h"
#include "core/InboxTransfer.h"
#include "program/PollingCycle.h"

namespace pontix::program {

// In the order of the key table, the settings load and save, and the lanes.
std::span<const core::DescrizioneDispositivo* const> dispositivi();
// The device's description; nullptr for what is no device (Gestaro's settings, the program).
const core::DescrizioneDispositivo* descrizioneDi(core::Dispositivo dispositivo);

// Every device's working folders, by name: what a start finds there is set aside.
std::vector<core::CartellaDiLavoro> cartelleDiLavoro();

// The polling cycle's lanes, one a device, in the order they have their turn in a tick: the
// display shows with `lanciaFileDLY`, the receipt printer prints with `lanciaFileRF`, the fiscal
// and the pre-bill printer go through `transfer`. Each is woken where its description says it
// finds its work; `displayLasciato` and `ricevuteLasciato` tell that the display's or the
// receipt printer's last look left its file waiting.
std::vector<PollingCycle::Corsia> corsieDispositivi(core::Context& ctx, core::Routine<void> lanciaFileDLY,
                                                    core::InboxTransfer& transfer, core::Routine<void> lanciaFileRF,
                                                    std::function<bool()> displayLasciato = {},
                                                    std::function<bool()> ricevuteLasciato = {});

// The whole key table of "_Pontix.ini": the common keys and every device's.
const std::vector<core::ChiaveIni>& chiaviIni();

}  // namespace pontix::program

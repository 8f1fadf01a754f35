#pragma once
// The devices the program drives, one line each in Dispositivi.cpp. What a device is (its keys,
// its folders, its look for work, its delivery, its name) lives in its own folder.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/ChiaviIni.h"
#include "core/Corsie.h"
#include "core/Device.h"
#include "core/Diario.h"
#include "core/Impostazioni.h"
#include "core/Trasferimento.h"

namespace pontix::program {

// `Timer1`'s interval: from the end of a device's look to its next, in hundredths.
inline constexpr std::int64_t kIntervalloPolling = 50;

// What reports jobs and warnings besides the devices: Gestaro's settings, and the program itself
// (its own log, for instance).
inline constexpr core::DescrizioneDispositivo kGestaro{.codice = "Gestaro", .nome = core::kSettaggiComeGestaro};
inline constexpr core::DescrizioneDispositivo kProgramma{.codice = "Pontix", .nome = "Pontix"};

// In the order of the key table, the settings load and save, and the lanes.
std::span<const core::DescrizioneDispositivo* const> dispositivi();
// In the order the log's start and end lines have always named them.
std::span<const core::DescrizioneDispositivo* const> dispositiviNelLog();

// Whether a device's start-up routines come after Gestaro's FTP and connection settings are taken
// over (a device not in the list: after).
bool avvioDopoLeConnessioni(const core::DescrizioneDispositivo& dispositivo);

// The device's `device` label in the metrics file ("fiscal", "display", ...); nullptr for what is
// no device of the list.
const char* etichettaMetriche(const core::DescrizioneDispositivo& dispositivo);

// A device's working folder below the program folder: what a start finds there was left by the
// previous run and is set aside in that device's name (in an outbox, unless that run ended
// cleanly and left it there untaken).
struct CartellaDiLavoro {
    const char* cartella;  // "\\Name"
    core::RuoloCartella ruolo;
    const core::DescrizioneDispositivo* dispositivo;
};
// Every device's working folders, by name.
std::vector<CartellaDiLavoro> cartelleDiLavoro();

// The devices at work in one program, each with its settings, in the order of the list.
using core::DispositiviAlLavoro;
DispositiviAlLavoro creaDispositivi(core::Context& ctx);

// Makes device `D` here and puts it in the place of the one of its description among
// `dispositivi`, handing it back typed: the tests and benchmarks set its record directly.
template <class D>
D& tipizzato(DispositiviAlLavoro& dispositivi, core::Context& ctx) {
    auto nuovo = std::make_unique<D>(ctx);
    D& dispositivo = *nuovo;
    for (std::unique_ptr<core::Dispositivo>& d : dispositivi) {
        if (&d->descrizione() != &dispositivo.descrizione()) continue;
        d = std::move(nuovo);
        return dispositivo;
    }
    dispositivi.push_back(std::move(nuovo));
    return dispositivo;
}

// A device's lane's name: a failure that ends its look is logged under it ("giroDisplay").
std::string nomeCorsia(const core::DescrizioneDispositivo& dispositivo);
// A lane for each device, in the order of the list, which is the order of their turns; each looks
// a poll interval after its last look ended unless a change where it looks wakes it before, and
// `ricaduta` after a look that left nothing while every place of it is watched. The lanes read
// the devices' settings: the devices outlive them.
void aggiungiCorsie(core::Corsie& corsie, const DispositiviAlLavoro& dispositivi, std::int64_t ricaduta);

// The main window's fields, group by group: the window's own above the frames, then each
// device's, in the order of the list.
std::span<const core::GruppoCampi> modulo();

// The whole key table of "_Pontix.ini": the common keys and every device's.
const std::vector<core::ChiaveIni>& chiaviIni();

}  // namespace pontix::program

#pragma once
// A device as the program knows it: its name, its keys, its working folders, where a set-aside
// job of it goes back to. Each device folder describes itself with one of these; the program
// keeps the list. Nothing here knows which devices there are.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/ChiaviIni.h"
#include "core/Configurazione.h"
#include "core/Context.h"
#include "core/Diario.h"
#include "core/Osservatorio.h"

namespace pontix::core {

// Where "Rimanda" sends a set-aside job of the device, and how its question names the device.
struct Ritorno {
    const char* uscita;      // its outbox below the program folder
    const char* aChi;        // "al ..."
    const char* avvertenza;  // what sending it again may do
};

struct DescrizioneDispositivo {
    Dispositivo dispositivo;
    // Its name in the code's routines: "Display" has "caricaDisplay" and "passoDisplay".
    const char* codice;
    // Its name in the log, the history and the window's lists.
    const char* nome;
    std::span<const ChiaveIni> (*chiavi)();
    // What a start finds there was left by the previous run and is set aside.
    std::span<const CartellaDiLavoro> cartelle;
    const Ritorno* ritorno;  // nullptr: its jobs do not go back
    // When it is on, what a technician needs to know of it, for the log's start and end lines.
    std::optional<std::string> (*inUso)(const Configurazione& cfg);
    // Its part of `CaricaConfigurazione`, which tells what it finds that cannot be used as
    // written, and of `SalvaConfigurazione`.
    void (*carica)(Context& ctx, std::vector<std::string>& avvisi);
    void (*salva)(Context& ctx);
    // What a start or a save tells of its settings besides: nothing when they are fine.
    std::optional<std::string> (*avviso)(Context& ctx);
    // Where it finds its work, with its settings of now: a change there wakes it.
    std::vector<Osservata> (*osserva)(const Context& ctx);
};

}  // namespace pontix::core

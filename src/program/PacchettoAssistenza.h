#pragma once
// "Pacchetto per l'assistenza": what the support desk needs to see of a till, in one cabinet the
// technician sends: the logs, the settings with every password hidden, the history, the report
// of "Verifica dispositivi", the version, the printers and their ports, the session file and the
// crash reports. A file that is not there is named in the package's index instead. Everything is
// read while a Pontix may be running: its files are read as they are, shared with their writer.
#include <string>
#include <vector>

#include "core/Context.h"
#include "platform/Cabinet.h"

namespace pontix::program {

inline constexpr const char* kTitoloPacchetto = "Pacchetto per l'assistenza";
inline constexpr const char* kIndicePacchetto = "Indice.txt";
// What takes the place of a password or a protected value.
inline constexpr const char* kValoreNascosto = "(nascosto)";
// The crash reports the package takes, the newest first; older ones are named in the index.
inline constexpr std::size_t kRapportiNelPacchetto = 20;
// A secret of fewer characters is hidden where it stands in the settings, but not looked for in
// the package's other files, where it would blot out ordinary words.
inline constexpr std::size_t kSegretoMinimo = 4;

// What the package holds beyond the files it reads.
struct MaterialePacchetto {
    std::string descrizione;  // the program, its version, its folder and its devices
    std::string storico;      // the history as "Ultimi lavori" shows it
    std::string verifica;     // the report of "Verifica dispositivi"
};

// `_Pontix.ini` as it may leave the machine: the value of every key the key table marks secret,
// and every value in protected form under any key, replaced by "(nascosto)"; an empty one stays
// empty; every other byte as it was.
std::string iniSenzaSegreti(const std::string& ini, platform::DataProtection& protection);

// The package's files, its index last, with every password it knows of blotted out of each.
std::vector<platform::CabinetFile> filePacchetto(core::Context& ctx, const MaterialePacchetto& materiale);

// Packs them into `file`; false when the cabinet could not be made or written.
bool scriviPacchetto(core::Context& ctx, platform::Cabinet& cabinet, const std::string& file,
                     const MaterialePacchetto& materiale);

}  // namespace pontix::program

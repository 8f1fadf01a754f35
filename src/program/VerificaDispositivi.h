#pragma once
// "Verifica dispositivi" for the whole program: Pontix's own needs first, then each device that is
// on, in the order of the list, with its working folders and its own checks; and the report a
// technician reads.
#include <string>
#include <vector>

#include "core/Verifica.h"
#include "program/Dispositivi.h"

namespace pontix::program {

// How a check is marked in the report: text in the system code page, which has no tick.
inline constexpr const char* kSegnoRiuscito = "OK";
inline constexpr const char* kSegnoFallito = "NO";
inline constexpr const char* kTitoloVerifica = "Verifica dispositivi";

// Pontix's own group: its folder, its settings file, the free space on its disk, Gestaro's folder
// and `_Local.ini` while "Settaggi come Gestaro" is on, and every notice of the settings load
// (`avvisi`). Then a group for each device that is on.
core::Verifica verificaDispositivi(core::Context& ctx, const DispositiviAlLavoro& dispositivi,
                                   const std::vector<std::string>& avvisi, core::ProvaPorta provaPorta);

// "2 verifiche non riuscite su 17", "Tutte le 17 verifiche riuscite".
std::string esitoVerifica(const core::Verifica& verifica);

// The report: the title, `descrizione` (the program, its folder, its devices), when it was made
// and its outcome; then each group with its checks, "OK" or "NO" before each and what to do
// below one that failed. Lines end with CR LF, as Notepad and the clipboard take them.
std::string testoVerifica(const core::Verifica& verifica, const std::string& descrizione,
                          const platform::Clock::LocalTime& quando);

}  // namespace pontix::program

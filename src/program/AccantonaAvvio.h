#pragma once
// What a start finds in the working folders was left by the previous run: it must not print
// now, and it must not vanish unseen. It is moved into the set-aside jobs, one folder per start
// named by its date and time, one sub-folder per working folder; start folders older than
// 30 days are removed.
#include <string>

#include "core/Context.h"

namespace pontix::program {

inline constexpr int kGiorniAccantonatiAvvio = 30;

// Prepares the devices' working folders: each exists and is empty afterwards (a name taken by a
// file is left alone, and so are sub-folders). Returns how many jobs were set aside.
int accantonaLavoriRimasti(core::Context& context);
// Removes the start folders older than `kGiorniAccantonatiAvvio` days.
void rimuoviAccantonatiScaduti(core::Context& context);

// "2026-12-18 09.05.07"
std::string nomeCartellaAvvio(const platform::Clock::LocalTime& quando);

}  // namespace pontix::program

#pragma once
// What a start finds in the working folders was left by the previous run: it must not print
// now, and it must not vanish unseen. It is moved into the set-aside jobs, one folder per start
// named by its date and time, one sub-folder per working folder; start folders older than
// 30 days are removed. Only a file of an outbox that a clean end left there untaken stays, for
// its device to deliver (`Sessione`).
#include <functional>
#include <string>

#include "core/Context.h"
#include "program/Dispositivi.h"

namespace pontix::program {

inline constexpr int kGiorniAccantonatiAvvio = 30;

// Whether a file of an outbox stays where it is, by its folder and name.
using DaLasciare = std::function<bool(const CartellaDiLavoro& cartella, const std::string& nome)>;

struct LavoriRimasti {
    int accantonati = 0;
    int lasciati = 0;  // left in the outboxes
};

// Prepares the devices' working folders: each exists afterwards and holds nothing but the files
// of an outbox that `lascia` keeps (a name taken by a file is left alone, and so are
// sub-folders). An inbox is emptied whatever `lascia` says.
LavoriRimasti accantonaLavoriRimasti(core::Context& context, const DaLasciare& lascia = {});
// Removes the start folders older than `kGiorniAccantonatiAvvio` days.
void rimuoviAccantonatiScaduti(core::Context& context);

// "2026-12-18 09.05.07"
std::string nomeCartellaAvvio(const platform::Clock::LocalTime& quando);

}  // namespace pontix::program

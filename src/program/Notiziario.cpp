/*
 * Passes each piece of news to the registered listeners one after the other, in the order ascolta
 * took them. The public methods differ only in the listener call they wrap in a lambda; racconta
 * holds the loop and the error handling they share.
 */
#include "program/Notiziario.h"

#include "core/Absorb.h"

namespace pontix::program {

// Each listener on its own: one that fails neither stops the others nor what the program was doing.
template <typename Notizia>
void Notiziario::racconta(const char* passo, const Notizia& notizia) {
    // With no listener registered the loop does nothing and the news is dropped.
    for (Ascoltatore* ascoltatore : ascoltatori_) core::absorb(passo, [&] { notizia(*ascoltatore); });
}

void Notiziario::lavoro(const core::Lavoro& lavoro) {
    racconta("Notiziario: lavoro", [&](Ascoltatore& a) { a.lavoro(lavoro); });
}

void Notiziario::avviso(const core::DescrizioneDispositivo& dispositivo, const std::optional<std::string>& testo) {
    racconta("Notiziario: avviso", [&](Ascoltatore& a) { a.avviso(dispositivo, testo); });
}

void Notiziario::impostazioni() {
    racconta("Notiziario: impostazioni", [](Ascoltatore& a) { a.impostazioni(); });
}

void Notiziario::avvio(const std::string& riga) {
    racconta("Notiziario: avvio", [&](Ascoltatore& a) { a.avvio(riga); });
}

void Notiziario::chiusura(const std::string& riga) {
    racconta("Notiziario: chiusura", [&](Ascoltatore& a) { a.chiusura(riga); });
}

}  // namespace pontix::program

/*
 * Plugs the display into the common device interface. Loading and saving go to a short-lived
 * ImpostazioniDisplay working on this object's own record, and the lane is handed that same
 * record, so all of them share one set of settings.
 */
#include "display/DispositivoDisplay.h"

#include "core/Absorb.h"
#include "display/ConsegnaDisplay.h"
#include "display/ImpostazioniDisplay.h"

namespace pontix::display {

DispositivoDisplay::DispositivoDisplay(core::Context& ctx) : core::Dispositivo(kDispositivoDisplay), ctx_(ctx) {}

// Reads for example "ASEM su COM3"; nothing while the display is off.
std::optional<std::string> DispositivoDisplay::inUso() const {
    if (!cfg_.Display_Active) return std::nullopt;
    return cfg_.Display_Type + " su COM" + cfg_.Display_COM;
}

void DispositivoDisplay::carica(std::vector<std::string>& avvisi) { ImpostazioniDisplay(ctx_, cfg_).carica(avvisi); }

void DispositivoDisplay::salva() { ImpostazioniDisplay(ctx_, cfg_).salva(); }

core::Corsia DispositivoDisplay::corsia() { return corsiaDisplay(ctx_, cfg_); }

// Counts 0 to 2. The empty name is ruled out first, or the bare suffix would be looked up as a
// file.
core::LavoriFuoriCartelle DispositivoDisplay::lavoriFuoriCartelle() const {
    if (cfg_.Display_File.empty()) return {};
    platform::Files& files = ctx_.services.files;
    return {.inAttesa = static_cast<int>(files.fileExists(cfg_.Display_File)) +
                        static_cast<int>(files.fileExists(cfg_.Display_File + kSuffissoInMostra))};
}

// Each routine has its own absorb, so a failure while filling the lists does not keep the takeover
// from running.
void DispositivoDisplay::avvio() {
    core::absorb("chiamaRoutineDiAvvio: DLY_StartUP_Valori", [&] { DLY_StartUP_Valori(ctx_); });
    core::absorb("chiamaRoutineDiAvvio: DLY_StartUP_Gestaro", [&] { DLY_StartUP_Gestaro(ctx_); });
}

// Some models leave the port open between texts, so it can still be open here.
void DispositivoDisplay::allUscita() {
    platform::SerialPort& porta = ctx_.services.porta(kPortaDisplay);
    if (porta.isOpen()) porta.close();
}

std::unique_ptr<core::Dispositivo> creaDisplay(core::Context& ctx) { return std::make_unique<DispositivoDisplay>(ctx); }

}  // namespace pontix::display

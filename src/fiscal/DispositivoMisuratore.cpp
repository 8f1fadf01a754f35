/*
 * Joins the fiscal printer's settings to the program's device interface. `carica` fills `cfg_`,
 * which `inUso` reads and `corsia` passes on by reference, so this object must outlive its lane.
 * The settings helper is built anew for each call over the same `ctx_` and `cfg_`.
 */
#include "fiscal/DispositivoMisuratore.h"

#include "core/Absorb.h"
#include "fiscal/ImpostazioniMisuratore.h"

namespace pontix::fiscal {

DispositivoMisuratore::DispositivoMisuratore(core::Context& ctx)
    : core::Dispositivo(kDispositivoMisuratore), ctx_(ctx) {}

std::optional<std::string> DispositivoMisuratore::inUso() const {
    if (!cfg_.MF_Active) return std::nullopt;
    return cfg_.MF_Prot;
}

void DispositivoMisuratore::carica(std::vector<std::string>& avvisi) { ImpostazioniMisuratore(ctx_, cfg_).carica(avvisi); }

void DispositivoMisuratore::salva() { ImpostazioniMisuratore(ctx_, cfg_).salva(); }

std::optional<std::string> DispositivoMisuratore::avviso() { return ImpostazioniMisuratore(ctx_, cfg_).avvisoRitardo(); }

core::Corsia DispositivoMisuratore::corsia() { return corsiaMisuratore(ctx_, cfg_); }

void DispositivoMisuratore::avvio() {
    // Absorbed one by one, so an error in the first routine does not keep the second from running.
    core::absorb("chiamaRoutineDiAvvio: MF_StartUP_Valori", [&] { MF_StartUP_Valori(ctx_); });
    core::absorb("chiamaRoutineDiAvvio: MF_StartUP_Gestaro", [&] { MF_StartUP_Gestaro(ctx_); });
}

std::unique_ptr<core::Dispositivo> creaMisuratore(core::Context& ctx) {
    return std::make_unique<DispositivoMisuratore>(ctx);
}

}  // namespace pontix::fiscal

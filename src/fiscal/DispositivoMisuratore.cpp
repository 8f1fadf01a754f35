#include "fiscal/DispositivoMisuratore.h"

#include "core/Absorb.h"
#include "fiscal/FiscalSettings.h"

namespace pontix::fiscal {

DispositivoMisuratore::DispositivoMisuratore(core::Context& ctx)
    : core::Dispositivo(kDispositivoMisuratore), ctx_(ctx) {}

std::optional<std::string> DispositivoMisuratore::inUso() const {
    if (!ctx_.cfg.MF_Active) return std::nullopt;
    return ctx_.cfg.MF_Prot;
}

void DispositivoMisuratore::carica(std::vector<std::string>& avvisi) { FiscalSettings(ctx_).carica(avvisi); }

void DispositivoMisuratore::salva() { FiscalSettings(ctx_).salva(); }

std::optional<std::string> DispositivoMisuratore::avviso() { return FiscalSettings(ctx_).avvisoRitardo(); }

std::vector<core::Osservata> DispositivoMisuratore::osserva() const {
    const core::Configurazione& cfg = ctx_.cfg;
    if (!cfg.MF_Active || cfg.MF_File.empty()) return {};
    std::vector<core::Osservata> dove{{ctx_.paths.programFolder + kUscitaMisuratore, ""}, core::osservataDi(cfg.IniPath)};
    // An answer the driver writes after its job was given up is cleared by the next look.
    if (!cfg.MF_File_Output.empty()) dove.push_back(core::osservataDi(cfg.MF_File_Output));
    return dove;
}

core::CorsiaDispositivo DispositivoMisuratore::corsia() { return corsiaMisuratore(ctx_); }

void DispositivoMisuratore::avvio() {
    FiscalSettings settings(ctx_);
    core::absorb("chiamaRoutineDiAvvio: MF_StartUP_Valori", [&] { settings.MF_StartUP_Valori(); });
    core::absorb("chiamaRoutineDiAvvio: MF_StartUP_Gestaro", [&] { settings.MF_StartUP_Gestaro(); });
}

std::unique_ptr<core::Dispositivo> creaMisuratore(core::Context& ctx) {
    return std::make_unique<DispositivoMisuratore>(ctx);
}

}  // namespace pontix::fiscal

#include "fiscal/DispositivoMisuratore.h"

#include "fiscal/FiscalSettings.h"

namespace pontix::fiscal {

std::optional<std::string> inUsoMisuratore(const core::Configurazione& cfg) {
    if (!cfg.MF_Active) return std::nullopt;
    return cfg.MF_Prot;
}

void caricaMisuratore(core::Context& ctx, std::vector<std::string>& avvisi) { FiscalSettings(ctx).carica(avvisi); }

void salvaMisuratore(core::Context& ctx) { FiscalSettings(ctx).salva(); }

std::optional<std::string> avvisoMisuratore(core::Context& ctx) { return FiscalSettings(ctx).avvisoRitardo(); }

std::vector<core::Osservata> osservaMisuratore(const core::Context& ctx) {
    if (!ctx.cfg.MF_Active || ctx.cfg.MF_File.empty()) return {};
    return {{ctx.paths.programFolder + kUscitaMisuratore, ""}, core::osservataDi(ctx.cfg.IniPath)};
}

}  // namespace pontix::fiscal

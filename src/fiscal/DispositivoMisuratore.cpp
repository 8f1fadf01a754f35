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
    const core::Configurazione& cfg = ctx.cfg;
    if (!cfg.MF_Active || cfg.MF_File.empty()) return {};
    std::vector<core::Osservata> dove{{ctx.paths.programFolder + kUscitaMisuratore, ""}, core::osservataDi(cfg.IniPath)};
    // An answer the driver writes after its job was given up is cleared by the next look.
    if (!cfg.MF_File_Output.empty()) dove.push_back(core::osservataDi(cfg.MF_File_Output));
    return dove;
}

}  // namespace pontix::fiscal

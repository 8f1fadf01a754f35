#include "courtesy/DispositivoPreconto.h"

#include "courtesy/CourtesySettings.h"

namespace pontix::courtesy {

std::optional<std::string> inUsoPreconto(const core::Configurazione& cfg) {
    if (!cfg.Cort_Active) return std::nullopt;
    return cfg.Cort_Printer;
}

void caricaPreconto(core::Context& ctx, std::vector<std::string>& avvisi) { CourtesySettings(ctx).carica(avvisi); }

void salvaPreconto(core::Context& ctx) { CourtesySettings(ctx).salva(); }

std::vector<core::Osservata> osservaPreconto(const core::Context& ctx) {
    if (!ctx.cfg.Cort_Active) return {};
    return {{ctx.paths.programFolder + kUscitaPreconto, ""}, core::osservataDi(ctx.cfg.IniPath)};
}

}  // namespace pontix::courtesy

#include "display/DispositivoDisplay.h"

#include "display/DisplaySettings.h"

namespace pontix::display {

std::optional<std::string> inUsoDisplay(const core::Configurazione& cfg) {
    if (!cfg.Display_Active) return std::nullopt;
    return cfg.Display_Type + " su COM" + cfg.Display_COM;
}

void caricaDisplay(core::Context& ctx, std::vector<std::string>& avvisi) { DisplaySettings(ctx).carica(avvisi); }

void salvaDisplay(core::Context& ctx) { DisplaySettings(ctx).salva(); }

std::vector<core::Osservata> osservaDisplay(const core::Context& ctx) {
    if (!ctx.cfg.Display_Active || ctx.cfg.Display_File.empty()) return {};
    return {core::osservataDi(ctx.cfg.Display_File)};
}

}  // namespace pontix::display

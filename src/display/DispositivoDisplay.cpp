#include "display/DispositivoDisplay.h"

#include "display/DisplaySettings.h"

namespace pontix::display {

DispositivoDisplay::DispositivoDisplay(core::Context& ctx) : core::Dispositivo(kDispositivoDisplay), ctx_(ctx) {}

std::optional<std::string> DispositivoDisplay::inUso() const {
    const core::Configurazione& cfg = ctx_.cfg;
    if (!cfg.Display_Active) return std::nullopt;
    return cfg.Display_Type + " su COM" + cfg.Display_COM;
}

void DispositivoDisplay::carica(std::vector<std::string>& avvisi) { DisplaySettings(ctx_).carica(avvisi); }

void DispositivoDisplay::salva() { DisplaySettings(ctx_).salva(); }

std::vector<core::Osservata> DispositivoDisplay::osserva() const {
    if (!ctx_.cfg.Display_Active || ctx_.cfg.Display_File.empty()) return {};
    return {core::osservataDi(ctx_.cfg.Display_File)};
}

core::CorsiaDispositivo DispositivoDisplay::corsia() { return corsiaDisplay(ctx_); }

std::unique_ptr<core::Dispositivo> creaDisplay(core::Context& ctx) { return std::make_unique<DispositivoDisplay>(ctx); }

}  // namespace pontix::display

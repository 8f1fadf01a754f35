#include "receipt/DispositivoRicevute.h"

#include "receipt/ReceiptSettings.h"

namespace pontix::receipt {

std::optional<std::string> inUsoRicevute(const core::Configurazione& cfg) {
    if (!cfg.RF_Active) return std::nullopt;
    return cfg.RF_Stampante;
}

void caricaRicevute(core::Context& ctx, std::vector<std::string>& avvisi) { ReceiptSettings(ctx).carica(avvisi); }

void salvaRicevute(core::Context& ctx) { ReceiptSettings(ctx).salva(); }

std::vector<core::Osservata> osservaRicevute(const core::Context& ctx) {
    if (!ctx.cfg.RF_Active || ctx.cfg.RF_File.empty()) return {};
    return {core::osservataDi(ctx.cfg.RF_File)};
}

}  // namespace pontix::receipt

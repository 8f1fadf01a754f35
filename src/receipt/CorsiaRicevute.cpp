#include "receipt/CorsiaRicevute.h"

#include <memory>

#include "receipt/ConsegnaRicevute.h"

namespace pontix::receipt {

// The program's context, the device's settings and its routine outlive every look of the device.
// NOLINTBEGIN(cppcoreguidelines-avoid-reference-coroutine-parameters)
core::Task<> giroRicevute(core::Context& ctx, const ConfigurazioneRicevute& cfg,
                          const core::Routine<void>& lanciaFileRF) {
    // NOLINTEND(cppcoreguidelines-avoid-reference-coroutine-parameters)
    if (!cfg.RF_Active || !ctx.services.files.fileExists(cfg.RF_File) || cfg.RF_Stampante.empty()) co_return;
    // Without a port number the look waits for one.
    if (portaNumerata(cfg.RF_Seriale, ctx.numbers())) co_await lanciaFileRF();
}

core::Corsia corsiaRicevute(core::Context& ctx, const ConfigurazioneRicevute& cfg) {
    auto printing = std::make_shared<ConsegnaRicevute>(ctx, cfg);
    return {[&ctx, &cfg, lanciaFileRF = core::Routine<void>([printing] { return printing->LanciaFileRF(); })] {
                return giroRicevute(ctx, cfg, lanciaFileRF);
            },
            [&cfg]() -> std::vector<core::Osservata> {
                if (!cfg.RF_Active || cfg.RF_File.empty()) return {};
                return {core::osservataDi(cfg.RF_File)};
            },
            [&ctx, &cfg, printing] { return printing->lasciato() && ctx.services.files.fileExists(cfg.RF_File); }};
}

}  // namespace pontix::receipt

/*
 * Builds the pre-bill lane from three callables: a look that moves jobs, a list of what to watch,
 * and a test for work still in hand. The look sends files from outbox to inbox through the
 * transfer, whose delivery callback prints each one with the lane's own `Preconto`. The transfer
 * is shared by pointer, but context and settings are captured by reference and must outlive the
 * lane.
 */
#include "courtesy/CorsiaPreconto.h"

#include <memory>

#include "courtesy/ChiaviPreconto.h"
#include "courtesy/DispositivoPreconto.h"
#include "courtesy/Preconto.h"

namespace pontix::courtesy {

namespace {

// Whatever its renderer met, the transfer deletes the pre-bill: it is not tried again.
core::Task<core::Esito> stampaPreconto(std::shared_ptr<Preconto> preconto, std::string job) {
    co_await preconto->LanciaFileCort(std::move(job));
    co_return core::Esito::Consegnato;
}

}  // namespace

core::Trasferimento::Canale canalePreconto(core::Trasferimento::Consegna consegna) {
    return {kCort_Vuoto, &kDispositivoPreconto, std::move(consegna), {}};
}

// The program's context, the device's settings and the transfer outlive every look of the device.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
core::Task<> giroPreconto(core::Context& ctx, const ConfigurazionePreconto& cfg, core::Trasferimento& transfer) {
    if (!cfg.Cort_Active || !ctx.ini.LeggiFlag(kCort_Vuoto, ctx.cfg.IniPath)) co_return;
    // Copied before the wait, so the flag goes back to the INI file it was read from even if the
    // paths change meanwhile.
    const std::string folder = ctx.paths.programFolder;
    const std::string iniPath = ctx.cfg.IniPath;
    co_await transfer.TrasferisciFile(folder + kUscitaPreconto, iniPath, folder + kIngressoPreconto);
    ctx.ini.ScriviValore(kCort_Vuoto, core::Valore::intero(true), iniPath);
}

core::Corsia corsiaPreconto(core::Context& ctx, const ConfigurazionePreconto& cfg) {
    auto preconto = std::make_shared<Preconto>(ctx, cfg);
    // The callback holds its own share of `preconto`, so the renderer lives as long as the
    // transfer that calls it.
    auto transfer = std::make_shared<core::Trasferimento>(
        ctx, canalePreconto([preconto](const std::string& job) { return stampaPreconto(preconto, job); }));
    return {[&ctx, &cfg, transfer] { return giroPreconto(ctx, cfg, *transfer); },
            [&ctx, &cfg]() -> std::vector<core::Osservata> {
                if (!cfg.Cort_Active) return {};
                return {{ctx.paths.programFolder + kUscitaPreconto, ""}, core::osservataDi(ctx.cfg.IniPath)};
            },
            [transfer] { return transfer->lasciato(); }};
}

}  // namespace pontix::courtesy

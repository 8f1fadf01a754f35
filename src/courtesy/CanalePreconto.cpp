/*
 * Sets up the pre-bill printer's transfer channel and runs one pass of it, provided the printer is
 * in use and its hand-shake flag reads true.
 */
#include "courtesy/CanalePreconto.h"

#include "courtesy/ChiaviPreconto.h"
#include "courtesy/DispositivoPreconto.h"

namespace pontix::courtesy {

core::InboxTransfer::Canale canalePreconto(core::InboxTransfer::Consegna consegna) {
    return {kCodicePreconto, kCort_Vuoto, &kDispositivoPreconto, std::move(consegna), {}};
}

core::Task<> passoPreconto(core::Context& ctx, core::InboxTransfer& transfer) {
    const core::Configurazione& cfg = ctx.cfg;
    if (!cfg.Cort_Active || !ctx.ini.LeggiFlag(kCort_Vuoto, cfg.IniPath)) co_return;
    const std::string folder = ctx.paths.programFolder;
    // Held as copies, so a settings change while the pass is suspended cannot alter its paths.
    const std::string iniPath = cfg.IniPath;
    co_await transfer.TrasferisciFile(folder + kUscitaPreconto, iniPath, folder + kIngressoPreconto, kCodicePreconto);
    // Not reached when the transfer throws.
    ctx.ini.ScriviValore(kCort_Vuoto, core::Valore::intero(true), iniPath);
}

}  // namespace pontix::courtesy

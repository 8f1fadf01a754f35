/*
 * Builds the lane that carries receipts from Gestaro's outbox to the delivery. The lane's
 * callbacks share one transfer through a shared pointer, and each look runs `giroMisuratore` on
 * it. The settings are held by reference, so a reload reaches the next look without building the
 * lane again, and `ctx` and `cfg` must outlive the lane.
 */
#include "fiscal/CorsiaMisuratore.h"

#include <memory>

#include "core/ScriviLog.h"
#include "fiscal/ChiaviMisuratore.h"
#include "fiscal/ConsegnaMisuratore.h"
#include "fiscal/DispositivoMisuratore.h"

namespace pontix::fiscal {

core::Trasferimento::Canale canaleMisuratore(core::Context& context, const ConfigurazioneMisuratore& cfg,
                                             core::Trasferimento::Consegna consegna) {
    return {kMF_Vuoto, &kDispositivoMisuratore, std::move(consegna),
            [&context, &cfg](const std::string& job, const std::string& target) {
                // Read when a receipt is set aside, not when the channel is built, so switching
                // the log on or off takes effect at once.
                if (!cfg.MF_ChkLog) return;
                core::ScriviLog(context.services.files, context.services.clock, logMisuratore(context.paths),
                                "Invio file non riuscito: " + job + " - messo da parte in " + target);
            }};
}

// The program's context, the device's settings and the transfer outlive every look of the device.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
core::Task<> giroMisuratore(core::Context& ctx, const ConfigurazioneMisuratore& cfg, core::Trasferimento& transfer) {
    platform::Files& files = ctx.services.files;
    // Leaving here does not touch the flag. It is tested last, so a device that is off costs no
    // INI read.
    if (!cfg.MF_Active || cfg.MF_File.empty() || !ctx.ini.LeggiFlag(kMF_Vuoto, ctx.cfg.IniPath)) co_return;
    // A stale answer of the driver must not confirm the next job; while it cannot be removed
    // the transfer waits.
    if (!cfg.MF_File_Output.empty() && files.fileExists(cfg.MF_File_Output) && !files.remove(cfg.MF_File_Output))
        co_return;
    // Copied before the wait below: should the settings change while the transfer is suspended,
    // the flag still goes back to the INI file the transfer was given.
    const std::string folder = ctx.paths.programFolder;
    const std::string iniPath = ctx.cfg.IniPath;
    co_await transfer.TrasferisciFile(folder + kUscitaMisuratore, iniPath, folder + kIngressoMisuratore);
    // Reached only once the transfer has ended normally; an exception out of it leaves the flag as
    // it stands.
    ctx.ini.ScriviValore(kMF_Vuoto, core::Valore::intero(true), iniPath);
}

core::Corsia corsiaMisuratore(core::Context& ctx, const ConfigurazioneMisuratore& cfg) {
    // Shared by the hand-over and by `attesaMassima` below, so the wait reported is that of the
    // job this same object has in hand.
    auto delivery = std::make_shared<ConsegnaMisuratore>(ctx, cfg);
    core::Corsia corsia =
        corsiaMisuratore(ctx, cfg, [delivery](const std::string& job) { return delivery->LanciaFileMF(job); });
    corsia.attesaMassima = [delivery] { return delivery->attesaMassima(); };
    return corsia;
}

core::Corsia corsiaMisuratore(core::Context& ctx, const ConfigurazioneMisuratore& cfg,
                              core::Trasferimento::Consegna consegna) {
    auto transfer =
        std::make_shared<core::Trasferimento>(ctx, canaleMisuratore(ctx, cfg, std::move(consegna)));
    // The look's coroutine holds a plain reference to the transfer, and these callbacks keep it
    // alive, so they must outlast a look in progress.
    return {[&ctx, &cfg, transfer] { return giroMisuratore(ctx, cfg, *transfer); },
            [&ctx, &cfg]() -> std::vector<core::Osservata> {
                if (!cfg.MF_Active || cfg.MF_File.empty()) return {};
                std::vector<core::Osservata> dove{{ctx.paths.programFolder + kUscitaMisuratore, ""},
                                                  core::osservataDi(ctx.cfg.IniPath)};
                // An answer the driver writes after its job was given up is cleared by the next look.
                if (!cfg.MF_File_Output.empty()) dove.push_back(core::osservataDi(cfg.MF_File_Output));
                return dove;
            },
            [&ctx, &cfg, transfer] {
                // A look gives up before the transfer when the answer cannot be removed, so the
                // file still being there counts as work left.
                const std::string& risposta = cfg.MF_File_Output;
                return transfer->lasciato() ||
                       (!risposta.empty() && ctx.services.files.fileExists(risposta));
            }};
}

}  // namespace pontix::fiscal

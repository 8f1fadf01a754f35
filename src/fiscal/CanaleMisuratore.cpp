/*
 * Runs the fiscal printer's lane. A pass goes on only when the printer is on, has a file and the
 * hand-shake flag is up; it then clears any old answer, awaits the transfer of the waiting jobs
 * and raises the flag again. The pass and the test for work left behind share one InboxTransfer,
 * so the test sees what the pass could not deliver.
 */
#include "fiscal/CanaleMisuratore.h"

#include <memory>

#include "core/ScriviLog.h"
#include "fiscal/ChiaviMisuratore.h"
#include "fiscal/DispositivoMisuratore.h"
#include "fiscal/FiscalDelivery.h"

namespace pontix::fiscal {

core::InboxTransfer::Canale canaleMisuratore(core::Context& context, core::InboxTransfer::Consegna consegna) {
    return {kCodiceMisuratore, kMF_Vuoto, &kDispositivoMisuratore, std::move(consegna),
            [&context](const std::string& job, const std::string& target) {
                // Looked up at each failure, so the log can be switched on or off without
                // rebuilding the channel.
                if (!context.cfg.MF_ChkLog) return;
                core::ScriviLog(context.services.files, context.services.clock, context.paths.fiscalLog,
                                "Invio file non riuscito: " + job + " - messo da parte in " + target);
            }};
}

core::Task<> passoMisuratore(core::Context& ctx, core::InboxTransfer& transfer) {
    const core::Configurazione& cfg = ctx.cfg;
    platform::Files& files = ctx.services.files;
    if (!cfg.MF_Active || cfg.MF_File.empty() || !ctx.ini.LeggiFlag(kMF_Vuoto, cfg.IniPath)) co_return;
    // A stale answer of the driver must not confirm the next job; while it cannot be removed
    // the transfer waits.
    if (!cfg.MF_File_Output.empty() && files.fileExists(cfg.MF_File_Output) && !files.remove(cfg.MF_File_Output))
        co_return;
    // Both are copies because they are used across the co_await: a reload during the transfer must
    // not redirect the flag to another file.
    const std::string folder = ctx.paths.programFolder;
    const std::string iniPath = cfg.IniPath;
    co_await transfer.TrasferisciFile(folder + kUscitaMisuratore, iniPath, folder + kIngressoMisuratore,
                                      kCodiceMisuratore);
    // Not reached by the early returns above, which leave the flag as they found it.
    ctx.ini.ScriviValore(kMF_Vuoto, core::Valore::intero(true), iniPath);
}

core::CorsiaDispositivo corsiaMisuratore(core::Context& ctx) {
    // Held by the closure, so the delivery lives as long as the transfer that calls it.
    auto delivery = std::make_shared<FiscalDelivery>(ctx);
    return corsiaMisuratore(ctx, [delivery](const std::string& job) { return delivery->LanciaFileMF(job); });
}

core::CorsiaDispositivo corsiaMisuratore(core::Context& ctx, core::InboxTransfer::Consegna consegna) {
    auto transfer = std::make_shared<core::InboxTransfer>(ctx, std::vector{canaleMisuratore(ctx, std::move(consegna))});
    return {[&ctx, transfer] { return passoMisuratore(ctx, *transfer); },
            [&ctx, transfer] {
                // An answer file still present also counts as work left; an empty name is ruled
                // out before the disk is asked.
                const std::string& risposta = ctx.cfg.MF_File_Output;
                return transfer->lasciato(kCodiceMisuratore) ||
                       (!risposta.empty() && ctx.services.files.fileExists(risposta));
            }};
}

}  // namespace pontix::fiscal

#include "fiscal/CanaleMisuratore.h"

#include "core/ScriviLog.h"
#include "fiscal/ChiaviMisuratore.h"

namespace pontix::fiscal {

core::InboxTransfer::Canale canaleMisuratore(core::Context& context, core::InboxTransfer::Consegna consegna) {
    return {kCodiceMisuratore, kMF_Vuoto, core::Dispositivo::Misuratore, std::move(consegna),
            [&context](const std::string& job, const std::string& target) {
                if (!context.cfg.MF_ChkLog) return;
                core::ScriviLog(context.services.files, context.services.clock, context.paths.fiscalLog,
                                "Invio file non riuscito: " + job + " - messo da parte in " + target);
            }};
}

}  // namespace pontix::fiscal

#include "program/PollingCycle.h"

#include "core/Absorb.h"
#include "core/Task.h"
#include "core/WhileRunning.h"

namespace pontix::program {

PollingCycle::PollingCycle(Context& context, std::vector<Corsia> corsie, std::int64_t ricaduta)
    : corsie_(context.services.clock, &context.osservatorio) {
    for (Corsia& corsia : corsie) {
        const std::string nome = "passo" + corsia.nome;
        corsie_.aggiungiCorsia(
            nome, [passo = std::move(corsia.passo), step = "Timer1_Timer: " + nome] { return absorbTask(step, passo()); },
            kIntervalloPolling, {std::move(corsia.dove), std::move(corsia.lasciato), ricaduta});
    }
}

void PollingCycle::Timer1_Timer() {
    if (busy_) return;
    const core::WhileRunning held(busy_);
    corsie_.giroCompleto();
}

}  // namespace pontix::program

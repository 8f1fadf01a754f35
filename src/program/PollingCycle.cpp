#include "program/PollingCycle.h"

#include <algorithm>

#include "core/Absorb.h"
#include "core/Task.h"
#include "core/WhileRunning.h"

namespace pontix::program {

PollingCycle::PollingCycle(Context& context, std::vector<Corsia> corsie, std::int64_t ricaduta)
    : corsie_(context.services.clock, &context.osservatorio) {
    for (Corsia& corsia : corsie) {
        if (corsia.attesaMassima) attese_.push_back(std::move(corsia.attesaMassima));
        const std::string nome = "passo" + corsia.nome;
        corsie_.aggiungiCorsia(
            nome, [passo = std::move(corsia.passo), step = "Timer1_Timer: " + nome] { return absorbTask(step, passo()); },
            kIntervalloPolling, {std::move(corsia.dove), std::move(corsia.lasciato), ricaduta});
    }
}

std::int64_t PollingCycle::attesaMassima() const {
    std::int64_t longest = 0;
    for (const auto& attesa : attese_) longest = std::max(longest, attesa());
    return longest;
}

void PollingCycle::Timer1_Timer() {
    if (busy_) return;
    const core::WhileRunning held(busy_);
    corsie_.giroCompleto();
}

}  // namespace pontix::program

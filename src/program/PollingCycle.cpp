/*
 * Builds one scheduler lane for each device description, in the order given, and keeps their wait
 * estimates apart so that the longest can be asked for.
 */
#include "program/PollingCycle.h"

#include <algorithm>

#include "core/Absorb.h"
#include "core/Task.h"

namespace pontix::program {

PollingCycle::PollingCycle(Context& context, std::vector<Corsia> corsie, std::int64_t ricaduta)
    : corsie_(context.services.clock, &context.osservatorio) {
    for (Corsia& corsia : corsie) {
        // A lane without an estimate is left out, so attesaMassima never calls an empty function.
        if (corsia.attesaMassima) attese_.push_back(std::move(corsia.attesaMassima));
        corsie_.aggiungiCorsia("passo" + corsia.nome, std::move(corsia.passo), kIntervalloPolling,
                               {std::move(corsia.dove), std::move(corsia.lasciato), ricaduta});
    }
}

std::int64_t PollingCycle::attesaMassima() const {
    std::int64_t longest = 0;
    for (const auto& attesa : attese_) longest = std::max(longest, attesa());
    return longest;
}

}  // namespace pontix::program

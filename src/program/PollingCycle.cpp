/*
 * Hands each device's step to the scheduler as a lane of its own and offers one blocking round
 * over the lanes. absorbTask wraps each step under a name built from its lane's.
 */
#include "program/PollingCycle.h"

#include "core/Absorb.h"
#include "core/Task.h"

namespace pontix::program {

namespace {

// Held for the length of a tick, released however the tick ends.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace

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
    // Returning before the flag is taken matters: a nested BusyFlag would clear busy_ on its way
    // out while the outer round still runs.
    if (busy_) return;
    const BusyFlag held(busy_);
    corsie_.giroCompleto();
}

}  // namespace pontix::program

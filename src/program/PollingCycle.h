#pragma once
// The four device steps of the polling cycle, each in a lane of its own: the display, the
// fiscal printer, the receipt printer and the courtesy printer each look for work every poll
// interval after their last look ended, with their own condition, and a wait of one never
// holds back another.
#include <functional>
#include <optional>
#include <string>

#include "core/Absorb.h"
#include "core/Context.h"
#include "core/InboxTransfer.h"
#include "core/Scheduler.h"
#include "core/Task.h"

namespace pontix::program {

using core::Configurazione;
using core::Context;
using core::Services;
using core::Valore;
using core::absorb;

// `Timer1`'s interval: from the end of a device's look to its next, in hundredths.
inline constexpr std::int64_t kIntervalloPolling = 50;

class PollingCycle {
public:
    using Routine = core::Routine<void>;

    // `lanciaFileDLY` and `lanciaFileRF` are the display and receipt printer deliveries.
    PollingCycle(Context& context, Routine lanciaFileDLY, core::InboxTransfer& transfer, Routine lanciaFileRF);

    // The program's loop: each device whose time has come has its turn.
    void esegui() { corsie_.esegui(); }
    std::optional<std::int64_t> prossimaScadenza() const { return corsie_.prossimaScadenza(); }
    // Closing: no new look, and a device with a backlog stops after the job in hand.
    void ferma() { corsie_.ferma(); }
    bool inCorso() const { return corsie_.inCorso(); }

    // One look at each device, in the order display, fiscal, receipt, courtesy, each to its end:
    // for callers that may block on the clock (tests, benchmarks). One that falls due while one
    // runs (a message box inside it dispatches the loop) does nothing. Nothing inside can end
    // the program: a failing step is skipped.
    void Timer1_Timer();
    bool busy() const { return busy_; }

private:
    core::Task<> passoDisplay();
    core::Task<> passoMisuratore();
    core::Task<> passoRicevute();
    core::Task<> passoPreconto();
    bool flagVero(const char* key);
    bool esiste(const std::string& path);

    Context& ctx_;
    Routine lanciaFileDLY_;
    core::InboxTransfer& transfer_;
    Routine lanciaFileRF_;
    core::Scheduler corsie_;
    bool busy_ = false;
};

}  // namespace pontix::program

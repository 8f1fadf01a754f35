#pragma once
// One tick of `Timer1`: the four device steps, each with its own condition, in their order.
#include <functional>
#include <string>

#include "core/Absorb.h"
#include "core/Context.h"
#include "core/InboxTransfer.h"

namespace pontix::program {

using core::Configurazione;
using core::Context;
using core::Services;
using core::Valore;
using core::absorb;

class PollingCycle {
public:
    using Routine = std::function<void()>;

    // `lanciaFileDLY` and `lanciaFileRF` are the display and receipt printer deliveries.
    PollingCycle(Context& context, Routine lanciaFileDLY, core::InboxTransfer& transfer,
                 Routine lanciaFileRF)
        : ctx_(context),
          lanciaFileDLY_(std::move(lanciaFileDLY)),
          transfer_(transfer),
          lanciaFileRF_(std::move(lanciaFileRF)) {}

    // A tick that falls due while one runs (a message box inside a tick dispatches the timer)
    // does nothing. Nothing inside a tick can end the program: a failing step is skipped.
    void Timer1_Timer();
    bool busy() const { return busy_; }

private:
    void passoDisplay();
    void passoMisuratore();
    void passoRicevute();
    void passoPreconto();
    bool flagVero(const char* key);
    bool esiste(const std::string& path);

    Context& ctx_;
    Routine lanciaFileDLY_;
    core::InboxTransfer& transfer_;
    Routine lanciaFileRF_;
    bool busy_ = false;
};

}  // namespace pontix::program

#pragma once
// One tick of `Timer1`: the four device steps, each with its own condition, in their order.
#include <string>

#include "core/Context.h"
#include "display/DisplayOutput.h"
#include "fiscal/InboxTransfer.h"
#include "receipt/ReceiptPrinting.h"

namespace pontix::core {

class PollingCycle {
public:
    PollingCycle(Context& context, display::DisplayOutput& display, fiscal::InboxTransfer& transfer,
                 receipt::ReceiptPrinting& receipt)
        : ctx_(context), display_(display), transfer_(transfer), receipt_(receipt) {}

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
    display::DisplayOutput& display_;
    fiscal::InboxTransfer& transfer_;
    receipt::ReceiptPrinting& receipt_;
    bool busy_ = false;
};

}  // namespace pontix::core

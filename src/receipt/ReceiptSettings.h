#pragma once
#include "core/Context.h"

namespace pontix::receipt {

class ReceiptSettings {
public:
    explicit ReceiptSettings(core::Context& context) : ctx_(context) {}

    void RF_StartUP_Valori();

private:
    [[maybe_unused]] core::Context& ctx_;
};

}  // namespace pontix::receipt

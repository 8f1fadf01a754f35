/*
 * Declares the class that prints the receipt file, on a context it borrows and does not own.
 */
#pragma once
#include <string>

#include "core/Context.h"

namespace pontix::receipt {

class ReceiptPrinting {
public:
    explicit ReceiptPrinting(core::Context& context) : ctx_(context) {}

    void LanciaFileRF();

private:
    [[maybe_unused]] core::Context& ctx_;
};

}  // namespace pontix::receipt

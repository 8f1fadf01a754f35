#include "receipt/ReceiptPrinting.h"

namespace pontix::receipt {

void ReceiptPrinting::LanciaFileRF() {}

}  // namespace pontix::receipt

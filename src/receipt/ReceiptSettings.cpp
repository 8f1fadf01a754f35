#include "receipt/ReceiptSettings.h"

namespace pontix::receipt {

void ReceiptSettings::RF_StartUP_Valori() {}

}  // namespace pontix::receipt

#include "fiscal/FiscalSettings.h"

namespace pontix::fiscal {

void FiscalSettings::MF_StartUP_Valori() {}

void FiscalSettings::MF_StartUP_Gestaro() {}

}  // namespace pontix::fiscal

#include "courtesy/CourtesySettings.h"

namespace pontix::courtesy {

void CourtesySettings::Cort_StartUP_Valori() {}

void CourtesySettings::Cort_StartUP_Gestaro() {}

}  // namespace pontix::courtesy

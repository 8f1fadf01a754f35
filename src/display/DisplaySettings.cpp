#include "display/DisplaySettings.h"

namespace pontix::display {

void DisplaySettings::DLY_StartUP_Valori() {}

void DisplaySettings::DLY_StartUP_Gestaro() {}

}  // namespace pontix::display

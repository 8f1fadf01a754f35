#include "display/DisplayOutput.h"

namespace pontix::display {

void DisplayOutput::LanciaFileDLY() {}

}  // namespace pontix::display

#pragma once
// The courtesy printer's serial port, `COMPreconto`, as the "DPT-282" pre-bill and the test
// print use it: the same settings, and the same closing part after the text.
#include <string>

#include "core/Context.h"

namespace pontix::courtesy {

// Five blank lines to bring the text past the tear bar, then ESC "m".
std::string chiusuraPreconto();

// Takes `Cort_Com` as the port number and `Cort_Sett` as the line settings, with the buffer
// sizes and modes of the courtesy printer. False when `Cort_Com` is no port number: the port
// keeps the number it had.
bool impostaPortaPreconto(core::Context& ctx);

}  // namespace pontix::courtesy

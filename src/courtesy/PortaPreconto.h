#pragma once
// The courtesy printer's serial port, as the "DPT-282" pre-bill and the test print use it: the
// same settings, and the same closing part after the text.
#include <string>

#include "core/Context.h"
#include "core/Task.h"
#include "courtesy/ConfigurazionePreconto.h"

namespace pontix::courtesy {

// The name its serial port is handed to the program by.
inline constexpr const char* kPortaPreconto = "COMPreconto";

// Five blank lines to bring the text past the tear bar, then ESC "m".
std::string chiusuraPreconto();

// Takes `Cort_Com` as the port number and `Cort_Sett` as the line settings, with the buffer
// sizes and modes of the courtesy printer. False when `Cort_Com` is no port number: the port
// keeps the number it had.
bool impostaPortaPreconto(core::Context& ctx, const ConfigurazionePreconto& cfg);

// Sends a pre-bill's bytes on the courtesy line a piece at a time, the other devices and the
// window going on meanwhile (core/LineaSeriale.h). It keeps the port settings it began with: a
// save meanwhile that takes the port away has it opened again with them. False unless the line
// took every byte.
core::Task<bool> scriviPreconto(core::Context& ctx, std::string bytes);

// A pre-bill is on the courtesy line: nothing else may put bytes between its pieces.
bool precontoSullaLinea();

}  // namespace pontix::courtesy

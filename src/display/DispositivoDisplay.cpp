#include "display/DispositivoDisplay.h"

namespace pontix::display {

std::optional<std::string> inUsoDisplay(const core::Configurazione& cfg) {
    if (!cfg.Display_Active) return std::nullopt;
    return cfg.Display_Type + " su COM" + cfg.Display_COM;
}

}  // namespace pontix::display

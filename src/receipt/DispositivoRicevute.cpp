#include "receipt/DispositivoRicevute.h"

namespace pontix::receipt {

std::optional<std::string> inUsoRicevute(const core::Configurazione& cfg) {
    if (!cfg.RF_Active) return std::nullopt;
    return cfg.RF_Stampante;
}

}  // namespace pontix::receipt

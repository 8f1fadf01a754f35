#include "fiscal/DispositivoMisuratore.h"

namespace pontix::fiscal {

std::optional<std::string> inUsoMisuratore(const core::Configurazione& cfg) {
    if (!cfg.MF_Active) return std::nullopt;
    return cfg.MF_Prot;
}

}  // namespace pontix::fiscal

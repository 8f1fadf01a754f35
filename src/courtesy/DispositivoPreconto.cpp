#include "courtesy/DispositivoPreconto.h"

namespace pontix::courtesy {

std::optional<std::string> inUsoPreconto(const core::Configurazione& cfg) {
    if (!cfg.Cort_Active) return std::nullopt;
    return cfg.Cort_Printer;
}

}  // namespace pontix::courtesy

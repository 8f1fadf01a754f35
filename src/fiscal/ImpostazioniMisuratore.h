#pragma once
// The fiscal printer's settings: its lists of the main window, the takeover from Gestaro, the load
// and the save.
#include <optional>
#include <string>
#include <vector>

#include "core/Context.h"
#include "fiscal/ConfigurazioneMisuratore.h"

namespace pontix::fiscal {

// Its start-up routines, which read none of its settings: the lists, and the takeover.
void MF_StartUP_Valori(core::Context& ctx);
// Only while `Gestaro_Setting` is true. A failure abandons the rest; what is written stays.
void MF_StartUP_Gestaro(core::Context& ctx);

class ImpostazioniMisuratore {
public:
    ImpostazioniMisuratore(core::Context& context, ConfigurazioneMisuratore& cfg) : ctx_(context), cfg_(cfg) {}

    // A wait step of 0 or less, which leaves the driver no time to take or answer a receipt:
    // kept as set, but told. Nothing when the steps are fine or nothing waits on them.
    std::optional<std::string> avvisoRitardo() const;
    // The fiscal printer's part of `CaricaConfigurazione` and `SalvaConfigurazione`.
    void carica(std::vector<std::string>& avvisi);
    void salva();

private:
    core::Context& ctx_;
    ConfigurazioneMisuratore& cfg_;
};

}  // namespace pontix::fiscal

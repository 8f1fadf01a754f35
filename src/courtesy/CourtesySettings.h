#pragma once
// The courtesy printer outside of pre-bills: its type list, its settings taken over from
// Gestaro at start-up, and the test print of button `Command1`.
#include <optional>
#include <string>
#include <vector>

#include "core/Context.h"
#include "courtesy/ConfigurazionePreconto.h"

namespace pontix::courtesy {

// Its start-up routines, which read none of its settings: the type list, and the takeover.
void Cort_StartUP_Valori(core::Context& ctx);
void Cort_StartUP_Gestaro(core::Context& ctx);

class CourtesySettings {
public:
    CourtesySettings(core::Context& context, ConfigurazionePreconto& cfg) : ctx_(context), cfg_(cfg) {}

    // The pre-bill printer's part of `CaricaConfigurazione` and `SalvaConfigurazione`.
    void carica(std::vector<std::string>& avvisi);
    void salva();
    // Sends the test text to the courtesy serial port, whatever the printer type.
    void Command1_Click();

private:
    // The failure's description, or nothing when the test text went out whole.
    std::optional<std::string> stampaDiProva();

    core::Context& ctx_;
    ConfigurazionePreconto& cfg_;
};

}  // namespace pontix::courtesy

#pragma once
#include <string>
#include <vector>

#include "core/Context.h"
#include "display/ConfigurazioneDisplay.h"

namespace pontix::display {

// Its start-up routines, which read none of its settings: the lists, and the takeover.
void DLY_StartUP_Valori(core::Context& ctx);
void DLY_StartUP_Gestaro(core::Context& ctx);

// The display's port number and line settings, as its settings give them; no port number, no
// port.
void impostaPortaDisplay(core::Context& ctx, const ConfigurazioneDisplay& cfg);

class ImpostazioniDisplay {
public:
    ImpostazioniDisplay(core::Context& context, ConfigurazioneDisplay& cfg) : ctx_(context), cfg_(cfg) {}

    // The display's part of `CaricaConfigurazione` and `SalvaConfigurazione`.
    void carica(std::vector<std::string>& avvisi);
    void salva();

private:
    core::Context& ctx_;
    ConfigurazioneDisplay& cfg_;
};

}  // namespace pontix::display

#pragma once
#include <string>
#include <vector>

#include "core/Context.h"

namespace pontix::display {

class DisplaySettings {
public:
    explicit DisplaySettings(core::Context& context) : ctx_(context) {}

    void DLY_StartUP_Valori();
    void DLY_StartUP_Gestaro();
    // The display's part of `CaricaConfigurazione` and `SalvaConfigurazione`.
    void carica(std::vector<std::string>& avvisi);
    void salva();

private:
    core::Context& ctx_;
};

}  // namespace pontix::display

#pragma once
// The fiscal printer's lists of the main window, and the takeover of its settings from Gestaro.
#include <optional>
#include <string>
#include <vector>

#include "core/Context.h"

namespace pontix::fiscal {

struct Misuratore;

class FiscalSettings {
public:
    explicit FiscalSettings(core::Context& context) : ctx_(context) {}

    void MF_StartUP_Valori();
    // Only while `Gestaro_Setting` is true. A failure abandons the rest; what is written stays.
    void MF_StartUP_Gestaro();
    // A wait step of 0 or less, which leaves the driver no time to take or answer a receipt:
    // kept as set, but told. Nothing when the steps are fine or nothing waits on them.
    std::optional<std::string> avvisoRitardo() const;
    // The fiscal printer's part of `CaricaConfigurazione` and `SalvaConfigurazione`.
    void carica(std::vector<std::string>& avvisi);
    void salva();

private:
    void scriviComeGestaro(const Misuratore& m);
    void scriviNonPresente();
    core::Valore leggiGestaroDef(const char* key, const core::Valore& defaultValue);
    core::Valore leggiGestaroTesto(const char* key, const std::string& defaultText);
    void scrivi(const char* key, const core::Valore& value);

    core::Context& ctx_;
};

}  // namespace pontix::fiscal

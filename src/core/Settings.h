#pragma once
#include "core/Context.h"

namespace pontix::core {

// Moves the configuration between the INI file, the record and the settings form.
class Settings {
public:
    explicit Settings(Context& context) : ctx_(context) {}

    void CaricaConfigurazione();
    void SalvaConfigurazione();

private:
    void caricaGestaro();
    void caricaDisplay();
    void caricaMisuratore();
    void caricaRicevute();
    void caricaPreconto();

    Context& ctx_;
};

}  // namespace pontix::core

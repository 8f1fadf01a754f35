#pragma once
#include "core/Context.h"

namespace pontix::core {

// `Gestaro_Setting` as stored; missing means true. Start-up reads it again before each takeover.
void leggiGestaroSetting(Context& ctx);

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

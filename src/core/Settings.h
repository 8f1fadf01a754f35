#pragma once
#include <string>
#include <vector>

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
    // What the last load found that cannot be used as written, and what it used instead; for
    // the log and the tray.
    const std::vector<std::string>& avvisi() const { return avvisi_; }

private:
    void caricaGestaro();
    void caricaDisplay();
    void caricaMisuratore();
    void caricaRicevute();
    void caricaPreconto();

    Context& ctx_;
    std::vector<std::string> avvisi_;
};

}  // namespace pontix::core

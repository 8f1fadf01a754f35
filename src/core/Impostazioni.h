#pragma once
#include <string>
#include <vector>

#include "core/Context.h"
#include "core/Device.h"

namespace pontix::core {

// The name the takeover of Gestaro's settings goes by: its check box, its warnings, its history.
inline constexpr const char* kSettaggiComeGestaro = "Settaggi come Gestaro";

// The window's own fields, above the devices' frames: Gestaro's folder and the takeover.
namespace campi {
inline constexpr DescrizioneCampo GestaroDir{"GestaroDir", TipoCampo::Testo, "Cartella di Lavoro Gestaro", "C:\\TARVENIX",
                                             "", false, {0, 160, 270, 8, 150}};
inline constexpr DescrizioneCampo chkGestaro{"chkGestaro", TipoCampo::Casella, kSettaggiComeGestaro, "", "", false,
                                             {0, 446, 190}};
}  // namespace campi
inline constexpr const DescrizioneCampo* kCampiGestaro[] = {&campi::GestaroDir, &campi::chkGestaro};
inline constexpr GruppoCampi kModuloGestaro{"", kCampiGestaro};

// `Gestaro_Setting` as stored; missing means true. Start-up reads it again before each takeover.
void leggiGestaroSetting(Context& ctx);

// Reads the program's keys the two ways the key table names: plain text, and a value with its
// default. A conversion that cannot be done leaves the field as it was.
class KeyReader {
public:
    explicit KeyReader(Context& ctx);

    std::string text(const char* key);
    void integerOfText(const char* key, std::int16_t& field);

    Valore value(const char* key, const Valore& byDefault);
    std::string valueText(const char* key, const char* byDefault = "");
    void truth(const char* key, bool& field);
    void integer(const char* key, const Valore& byDefault, std::int16_t& field);

    platform::NumberFormat numbers() const { return numbers_; }

private:
    ProfileStore& ini_;
    const std::string& file_;
    platform::NumberFormat numbers_;
};

// Writes the program's keys from the settings form, as "SALVA CONFIGURAZIONE" does.
class KeyWriter {
public:
    explicit KeyWriter(Context& ctx) : ctx_(ctx) {}

    void value(const char* key, const Valore& value);
    // -1 or 0.
    void truth(const char* key, bool condition) { value(key, Valore::intero(condition)); }
    void textOf(const char* key, const DescrizioneCampo& campo);
    // A check box's state, 0, 1 or 2.
    void stateOf(const char* key, const DescrizioneCampo& campo);

private:
    Context& ctx_;
};

// Moves the configuration between the INI file, the record and the settings form: Gestaro's
// folder here, each device's settings in its own part, in the order of the devices ("Display":
// its load is the step "caricaDisplay"). The devices outlive it.
class Impostazioni {
public:
    Impostazioni(Context& context, const DispositiviAlLavoro& dispositivi)
        : ctx_(context), dispositivi_(dispositivi) {}

    void CaricaConfigurazione();
    void SalvaConfigurazione();
    // What the last load found that cannot be used as written, and what it used instead; for
    // the log and the tray.
    const std::vector<std::string>& avvisi() const { return avvisi_; }

private:
    void caricaGestaro();

    Context& ctx_;
    const DispositiviAlLavoro& dispositivi_;
    std::vector<std::string> avvisi_;
};

}  // namespace pontix::core

/*
 * Fills the window's lists of display types and ports, and carries Gestaro's display settings over
 * into the program's INI file. The two routines share nothing but the context. The takeover reads
 * the loaded configuration without changing it, so what it writes reaches that record only through
 * a later load.
 */
#include "display/DisplaySettings.h"

#include <string>

namespace pontix::display {

namespace {

constexpr const char* kTipiDisplay[] = {"ASEM", "WINCOR-NIXDORF", "KUBE-D", "POSLINE", "NON PRESENTE"};
constexpr int kNumeroPorte = 16;

// Gestaro's display code and the model it stands for.
struct CodiceGestaro {
    const char* codice;
    const char* tipo;
};
constexpr CodiceGestaro kCodiciGestaro[] = {
    {"1", "WINCOR-NIXDORF"}, {"2", "ASEM"}, {"4", "KUBE-D"}, {"999", "POSLINE"}};

// The match is exact: "1" finds WINCOR-NIXDORF, while "01" finds nothing and gives a null pointer.
const char* tipoDelCodice(const std::string& codice) {
    for (const CodiceGestaro& c : kCodiciGestaro)
        if (codice == c.codice) return c.tipo;
    return nullptr;
}

}  // namespace

void DisplaySettings::DLY_StartUP_Valori() {
    core::SettingsForm& form = ctx_.form;
    for (const char* tipo : kTipiDisplay) form.addEntry(core::Campo::DLY_Type, tipo);
    for (int porta = 1; porta <= kNumeroPorte; ++porta)
        form.addEntry(core::Campo::DLY_com, std::to_string(porta));
}

void DisplaySettings::DLY_StartUP_Gestaro() {
    const core::Configurazione& cfg = ctx_.cfg;
    core::ProfileStore& ini = ctx_.ini;
    if (!cfg.Gestaro_Setting) return;
    // A missing code reads as "0", which has no row in the table and so counts as no display.
    const std::string codice = ini.LeggiIni("Varie", "Banco_DisplayNoNd", "0", cfg.GestaroIni);
    const char* tipo = tipoDelCodice(codice);
    const auto vuoto = core::Valore::testo("");

    // Code "4" writes an active KUBE-D with Gestaro's port and parameters; code "7" writes NON
    // PRESENTE, inactive, and blanks both, so no earlier port stays behind.
    ini.ScriviValore("Display_Active", core::Valore::intero(tipo != nullptr), cfg.IniPath);
    ini.ScriviValore("Display_Type", core::Valore::testo(tipo ? tipo : "NON PRESENTE"), cfg.IniPath);
    ini.ScriviValore("Display_COM", tipo ? ini.LeggiValore("Dis_PortaCom", cfg.GestaroIni) : vuoto,
                     cfg.IniPath);
    ini.ScriviValore("Display_Parametri",
                     tipo ? ini.LeggiValore("Dis_Parametri", cfg.GestaroIni) : vuoto, cfg.IniPath);
    // The delay is Pontix's own: kept when set, 5 hundredths when missing.
    ini.ScriviValore("Display_Delay",
                     ini.LeggiValoreDef("Display_Delay", core::Valore::numero(5 * 10000), cfg.IniPath),
                     cfg.IniPath);
}

}  // namespace pontix::display

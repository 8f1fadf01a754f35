/*
 * Moves the display settings between Gestaro's INI file, the program's INI file, the settings
 * window, the record in memory and the serial port. The takeover writes only the program's INI
 * file, so it has to run before carica for its values to reach the record. carica fills the record
 * and the window from that file and then sets up the port. salva goes from the window back to the
 * file and leaves record and port as they are until the next carica.
 */
#include "display/ImpostazioniDisplay.h"

#include <cstdint>
#include <string>

#include "core/Impostazioni.h"
#include "core/PresaDaGestaro.h"
#include "display/ChiaviDisplay.h"
#include "display/DispositivoDisplay.h"
#include "display/ModuloDisplay.h"

namespace pontix::display {

namespace {

// These names are stored as Display_Type and compared exactly with the model table, so a spelling
// changed here alone leaves the display without a model. NON PRESENTE has no row there.
constexpr const char* kTipiDisplay[] = {"ASEM", "WINCOR-NIXDORF", "KUBE-D", "POSLINE", "NON PRESENTE"};
constexpr int kNumeroPorte = 16;

// Gestaro's display code and the model it stands for.
struct CodiceGestaro {
    const char* codice;
    const char* tipo;
};
constexpr CodiceGestaro kCodiciGestaro[] = {
    {"1", "WINCOR-NIXDORF"}, {"2", "ASEM"}, {"4", "KUBE-D"}, {"999", "POSLINE"}};

// Null for a code without a row, which the takeover treats as no display.
const char* tipoDelCodice(const std::string& codice) {
    for (const CodiceGestaro& c : kCodiciGestaro)
        if (codice == c.codice) return c.tipo;
    return nullptr;
}

}  // namespace

void DLY_StartUP_Valori(core::Context& ctx) {
    core::SettingsForm& form = ctx.form;
    for (const char* tipo : kTipiDisplay) form.addEntry(campi::DLY_Type, tipo);
    // Entries run from "1" to "16", bare numbers, because impostaPortaDisplay turns the saved text
    // into the port number.
    for (int porta = 1; porta <= kNumeroPorte; ++porta)
        form.addEntry(campi::DLY_com, std::to_string(porta));
}

void DLY_StartUP_Gestaro(core::Context& ctx) {
    const core::Configurazione& cfg = ctx.cfg;
    core::ProfileStore& ini = ctx.ini;
    if (!core::daPrendereDaGestaro(ctx)) return;
    // The default "0" has no row in the table, so a missing code and an unknown one end alike.
    const std::string codice = ini.LeggiIni(core::kVarie, kLocal_Banco_DisplayNoNd, "0", cfg.GestaroIni);
    const char* tipo = tipoDelCodice(codice);
    const auto vuoto = core::Valore::testo("");

    // All four values follow from whether a model was found. Code "2" gives an active ASEM with
    // Gestaro's port and parameters; code "0" gives NON PRESENTE, inactive, with both blanked so
    // that no earlier port lingers.
    ini.ScriviValore(kDisplay_Active, core::Valore::intero(tipo != nullptr), cfg.IniPath);
    ini.ScriviValore(kDisplay_Type, core::Valore::testo(tipo ? tipo : "NON PRESENTE"), cfg.IniPath);
    ini.ScriviValore(kDisplay_COM, tipo ? ini.LeggiValore(kLocal_Dis_PortaCom, cfg.GestaroIni) : vuoto,
                     cfg.IniPath);
    ini.ScriviValore(kDisplay_Parametri,
                     tipo ? ini.LeggiValore(kLocal_Dis_Parametri, cfg.GestaroIni) : vuoto, cfg.IniPath);
    // The delay is Pontix's own: kept when set, 5 hundredths when missing.
    ini.ScriviValore(kDisplay_Delay,
                     ini.LeggiValoreDef(kDisplay_Delay, core::Valore::numero(std::int64_t{5} * 10000), cfg.IniPath),
                     cfg.IniPath);
}

void ImpostazioniDisplay::carica(std::vector<std::string>&) {
    ConfigurazioneDisplay& cfg = cfg_;
    core::SettingsForm& form = ctx_.form;
    core::KeyReader read(ctx_);
    // A word where a number belongs is taken as "off": the display stays quiet.
    if (!read.value(kDisplay_Active, core::Valore::intero(false)).toTruth(read.numbers()).value_or(false)) {
        // The other fields, the rest of the window and the port keep what they had, so
        // Display_Active has to be checked before any of them is relied on.
        cfg.Display_Active = false;
        form.setChecked(campi::DLY_Active, false);
        return;
    }
    cfg.Display_Active = true;
    form.setChecked(campi::DLY_Active, true);
    cfg.Display_File = read.text(kDisplay_File);
    cfg.Display_Type = read.text(kDisplay_Type);
    cfg.Display_COM = read.text(kDisplay_COM);
    cfg.Display_Parametri = read.text(kDisplay_Parametri);
    read.integerOfText(kDisplay_Delay, cfg.Display_Delay);

    form.setText(campi::DLY_File, cfg.Display_File);
    // "0" is not an entry of the type list: it stays in the record but is not put in the window.
    if (cfg.Display_Type != "0") form.setText(campi::DLY_Type, cfg.Display_Type);
    form.setText(campi::DLY_com, cfg.Display_COM);
    form.setText(campi::DLY_Param, cfg.Display_Parametri);
    form.setText(campi::DLY_Delay, std::to_string(cfg.Display_Delay));

    // Comes last because it takes the port number and line settings from the record just filled.
    impostaPortaDisplay(ctx_, cfg);
}

// No port number, no port: the display would otherwise write to whatever port it had, COM1 at
// first, where another device may listen. Its texts wait until the port is set.
void impostaPortaDisplay(core::Context& ctx, const ConfigurazioneDisplay& cfg) {
    platform::SerialPort& porta = ctx.services.porta(kPortaDisplay);
    porta.setPortNumber(core::Valore::testo(cfg.Display_COM).toInteger(ctx.numbers()).value_or(0));
    porta.setSettings(cfg.Display_Parametri);
}

void ImpostazioniDisplay::salva() {
    const core::SettingsForm& form = ctx_.form;
    core::KeyWriter write(ctx_);
    // A ticked box with NON PRESENTE chosen is saved as off, since there is no model to show texts
    // with.
    write.truth(kDisplay_Active, form.checked(campi::DLY_Active) && form.text(campi::DLY_Type) != "NON PRESENTE");
    write.textOf(kDisplay_File, campi::DLY_File);
    write.textOf(kDisplay_Type, campi::DLY_Type);
    write.textOf(kDisplay_COM, campi::DLY_com);
    write.textOf(kDisplay_Parametri, campi::DLY_Param);
}

}  // namespace pontix::display

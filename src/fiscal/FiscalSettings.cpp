/*
 * Moves the fiscal printer's settings between the INI files, the configuration and the form. At
 * start the form's lists are filled and, if `Gestaro_Setting` is on, Gestaro's printer code is
 * turned into keys of the program's own INI. Those keys reach the configuration only through a
 * later `carica`, which also shows them in the form; `salva` goes the other way, from form to INI.
 */
#include "fiscal/FiscalSettings.h"

#include "core/Settings.h"
#include "fiscal/ChiaviMisuratore.h"
#include "fiscal/FiscalDelivery.h"
#include "fiscal/ModuloMisuratore.h"

namespace pontix::fiscal {

using core::Valore;

// Gestaro's fiscal printer codes and what each means to this program.
struct Misuratore {
    const char* codice;
    const char* tipo;
    const char* protocollo;
    const char* driver;  // nullptr: a resident driver fed by MF_File
};

namespace {

// List entry, stored type and the test in `salva` all use this one text; were they to differ,
// choosing it would no longer switch the device off.
constexpr const char* kTipoNonPresente = "0 - NON PRESENTE";

}  // namespace

void FiscalSettings::MF_StartUP_Valori() {
    static constexpr const char* kTipi[] = {"24 - DITRON ZIP", "91 - RCH ONDA", "93 - RCH NUCLEO",
                                            "106 - RCH GLOBE", kTipoNonPresente};
    static constexpr const char* kProtocolli[] = {kProtCasioDitron, kProtOnda, kProtNucleo, kProtGlobe,
                                                  "Nessuno"};
    for (const char* tipo : kTipi) ctx_.form.addEntry(campi::MF_Type, tipo);
    for (const char* protocollo : kProtocolli) ctx_.form.addEntry(campi::MF_Protocol, protocollo);
}

void FiscalSettings::MF_StartUP_Gestaro() {
    static const Misuratore kMisuratori[] = {
        {"24", "24 - DITRON ZIP", kProtCasioDitron, nullptr},
        {"91", "91 - RCH ONDA", kProtOnda, "C:\\Programmi\\OndaDriver\\OndaDriver.exe"},
        {"93", "93 - RCH NUCLEO", kProtNucleo, "C:\\Programmi\\NucleoDriver\\NucleoDriver.exe"},
        {"106", "106 - RCH GLOBE", kProtGlobe, "C:\\Programmi\\GlobeDriver\\GlobeDriver.exe"},
    };
    // With the setting off the program's own keys stay as they are; with it on they are
    // overwritten at each call, so a change made by hand lasts until the next one.
    if (!ctx_.cfg.Gestaro_Setting) return;
    const std::string codice = ctx_.ini.LeggiIni(core::kVarie, kLocal_MisPre, "0", ctx_.cfg.GestaroIni);
    // Codes are compared as text: "91" finds the Onda row, while "091" finds none. A missing code
    // reads as "0", which has no row either, so the device is written as not present.
    for (const Misuratore& m : kMisuratori) {
        if (codice == m.codice) {
            scriviComeGestaro(m);
            return;
        }
    }
    scriviNonPresente();
}

// The resident driver's keys are read as values; the RCH drivers' port and line settings as
// plain text. Each key is read right before the write that uses it.
void FiscalSettings::scriviComeGestaro(const Misuratore& m) {
    // A row without a driver path marks the resident kind; in the table above that is code 24
    // alone.
    const bool resident = m.driver == nullptr;
    // The default is what the form shows at the moment of the call, so a port or line setting that
    // Gestaro does not give keeps the form's text.
    const auto leggi = [&](const char* key, const std::string& defaultText) {
        return resident ? leggiGestaroDef(key, Valore::testo(defaultText)) : leggiGestaroTesto(key, defaultText);
    };
    scrivi(kMF_Active, Valore::intero(true));
    scrivi(kMF_Type, Valore::testo(m.tipo));
    scrivi(kMF_Prot, Valore::testo(m.protocollo));
    scrivi(kMF_COM, leggi(kLocal_CommPre, ctx_.form.text(campi::MF_Com)));
    scrivi(kMF_Parametri, leggi(kLocal_CF_SETTAGGIO, ctx_.form.text(campi::MF_Param)));
    scrivi(kMF_Ritardo, leggiGestaroDef(kLocal_Delay, Valore::testo("")));
    // The resident kind gets its exchange file below Gestaro's folder and an empty driver, which
    // clears the path an RCH printer may have left. For an RCH driver `MF_File` keeps what the INI
    // already holds.
    if (resident) {
        scrivi(kMF_File, Valore::testo(ctx_.cfg.GestaroFolder + "\\Casio\\CAS.txt"));
        scrivi(kMF_Driver, Valore::testo(""));
    } else {
        // The table's path is only the fallback: code 93 gives NucleoDriver.exe unless Gestaro's
        // INI names another driver.
        scrivi(kMF_Driver, leggiGestaroDef(kLocal_MF_FILE_DRIVER, Valore::testo(m.driver)));
    }
}

void FiscalSettings::scriviNonPresente() {
    scrivi(kMF_Active, Valore::intero(false));
    scrivi(kMF_Type, Valore::testo(kTipoNonPresente));
    scrivi(kMF_Prot, Valore::testo("Non Presente"));
    // Written empty rather than left alone, so that no path, port or delay of an earlier printer
    // stays behind.
    for (const char* key : {kMF_File, kMF_COM, kMF_Parametri, kMF_Ritardo, kMF_Driver})
        scrivi(key, Valore::testo(""));
}

Valore FiscalSettings::leggiGestaroDef(const char* key, const Valore& defaultValue) {
    return ctx_.ini.LeggiValoreDef(key, defaultValue, ctx_.cfg.GestaroIni);
}

Valore FiscalSettings::leggiGestaroTesto(const char* key, const std::string& defaultText) {
    return Valore::testo(ctx_.ini.LeggiIni(core::kVarie, key, defaultText, ctx_.cfg.GestaroIni));
}

// Writes to the program's INI, while the two readers above take from Gestaro's, so the copy runs
// one way.
void FiscalSettings::scrivi(const char* key, const Valore& value) {
    ctx_.ini.ScriviValore(key, value, ctx_.cfg.IniPath);
}

std::optional<std::string> FiscalSettings::avvisoRitardo() const {
    const core::Configurazione& cfg = ctx_.cfg;
    // A delay of 0 or less makes the driver's 102 wait steps last no time at all, whereas 10
    // hundredths a step gives about 10 seconds. Protocols that do not wait on the driver need no
    // warning, nor does a device that is off.
    if (!cfg.MF_Active || cfg.MF_Ritardo > 0 || !attendeIlDriver(cfg.MF_Prot)) return std::nullopt;
    return std::string(kMF_Ritardo) + " " + std::to_string(cfg.MF_Ritardo) + ": il driver non ha tempo di rispondere";
}

void FiscalSettings::carica(std::vector<std::string>& avvisi) {
    core::Configurazione& cfg = ctx_.cfg;
    core::SettingsForm& form = ctx_.form;
    core::KeyReader read(ctx_);
    read.truth(kMF_Active, cfg.MF_Active);
    cfg.MF_File = read.valueText(kMF_File);
    cfg.MF_File_Output = read.valueText(kMF_File_Output);
    cfg.MF_Type = read.valueText(kMF_TypeLetta);
    cfg.MF_Prot = read.valueText(kMF_Prot);
    cfg.MF_COM = read.valueText(kMF_COM, "1");
    cfg.MF_Parametri = read.valueText(kMF_Parametri, "9600,N,8,1");
    read.truth(kMF_Buffer, cfg.MF_Buffer);
    // A wait that cannot be read (letters, past 16 bits) would leave the field at 0, and every
    // receipt would be given up before its driver has started: it counts as the default.
    const Valore ritardo = read.value(kMF_Ritardo, Valore::numero(core::kMF_RitardoPredefinito * 10000));
    // Stays empty when the text is no valid number; the field then takes the default, and the
    // warning at the end tests this same result.
    const auto passo = ritardo.toInteger(read.numbers());
    cfg.MF_Ritardo = passo.value_or(core::kMF_RitardoPredefinito);
    read.truth(kMF_ChkLog, cfg.MF_ChkLog);
    cfg.MF_Driver = read.valueText(kMF_Driver);

    // Filled from the configuration, not from the raw keys, so the form shows what is in use: an
    // unreadable delay appears as the default, and the next save writes that default to the INI.
    form.setChecked(campi::MF_Active, cfg.MF_Active);
    form.setText(campi::MF_File, cfg.MF_File);
    form.setText(campi::MF_FileOutput, cfg.MF_File_Output);
    form.setText(campi::MF_Driver, cfg.MF_Driver);
    form.setText(campi::MF_Type, cfg.MF_Type);
    form.setText(campi::MF_Protocol, cfg.MF_Prot);
    form.setText(campi::MF_Com, cfg.MF_COM);
    form.setText(campi::MF_Param, cfg.MF_Parametri);
    form.setChecked(campi::MF_Buffer, cfg.MF_Buffer);
    form.setText(campi::MF_Delay, std::to_string(cfg.MF_Ritardo));
    form.setChecked(campi::MF_chkLog, cfg.MF_ChkLog);
    // Quotes the text as it was read, since the form already shows the default in its place. A
    // device that is off gives no warning.
    if (!passo && cfg.MF_Active)
        avvisi.push_back(std::string(kMF_Ritardo) + " \"" + ritardo.toText(read.numbers()) + "\" non valido: usato " +
                         std::to_string(core::kMF_RitardoPredefinito));
}

void FiscalSettings::salva() {
    const core::SettingsForm& form = ctx_.form;
    core::KeyWriter write(ctx_);
    // Choosing "0 - NON PRESENTE" saves the device as off even with the box ticked.
    write.truth(kMF_Active, form.checked(campi::MF_Active) && form.text(campi::MF_Type) != kTipoNonPresente);
    write.textOf(kMF_File, campi::MF_File);
    write.textOf(kMF_File_Output, campi::MF_FileOutput);
    write.textOf(kMF_Type, campi::MF_Type);
    write.textOf(kMF_Prot, campi::MF_Protocol);
    write.textOf(kMF_COM, campi::MF_Com);
    write.textOf(kMF_Parametri, campi::MF_Param);
    write.stateOf(kMF_Buffer, campi::MF_Buffer);
    write.textOf(kMF_Ritardo, campi::MF_Delay);
}

}  // namespace pontix::fiscal

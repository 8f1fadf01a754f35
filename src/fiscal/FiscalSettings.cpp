#include "fiscal/FiscalSettings.h"

#include "fiscal/FiscalDelivery.h"

namespace pontix::fiscal {

using core::Campo;
using core::Valore;

// Gestaro's fiscal printer codes and what each means to this program.
struct Misuratore {
    const char* codice;
    const char* tipo;
    const char* protocollo;
    const char* driver;  // nullptr: a resident driver fed by MF_File
};

namespace {

constexpr const char* kTipoNonPresente = "0 - NON PRESENTE";

}  // namespace

void FiscalSettings::MF_StartUP_Valori() {
    static constexpr const char* kTipi[] = {"24 - DITRON ZIP", "91 - RCH ONDA", "93 - RCH NUCLEO",
                                            "106 - RCH GLOBE", kTipoNonPresente};
    static constexpr const char* kProtocolli[] = {kProtCasioDitron, kProtOnda, kProtNucleo, kProtGlobe,
                                                  "Nessuno"};
    for (const char* tipo : kTipi) ctx_.form.addEntry(Campo::MF_Type, tipo);
    for (const char* protocollo : kProtocolli) ctx_.form.addEntry(Campo::MF_Protocol, protocollo);
}

void FiscalSettings::MF_StartUP_Gestaro() {
    static const Misuratore kMisuratori[] = {
        {"24", "24 - DITRON ZIP", kProtCasioDitron, nullptr},
        {"91", "91 - RCH ONDA", kProtOnda, "C:\\Programmi\\OndaDriver\\OndaDriver.exe"},
        {"93", "93 - RCH NUCLEO", kProtNucleo, "C:\\Programmi\\NucleoDriver\\NucleoDriver.exe"},
        {"106", "106 - RCH GLOBE", kProtGlobe, "C:\\Programmi\\GlobeDriver\\GlobeDriver.exe"},
    };
    if (!ctx_.cfg.Gestaro_Setting) return;
    const std::string codice = ctx_.ini.LeggiIni("Varie", "MisPre", "0", ctx_.cfg.GestaroIni);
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
    const bool resident = m.driver == nullptr;
    const auto leggi = [&](const char* key, const std::string& defaultText) {
        return resident ? leggiGestaroDef(key, Valore::testo(defaultText)) : leggiGestaroTesto(key, defaultText);
    };
    scrivi("MF_Active", Valore::intero(true));
    scrivi("MF_Type", Valore::testo(m.tipo));
    scrivi("MF_Prot", Valore::testo(m.protocollo));
    scrivi("MF_COM", leggi("CommPre", ctx_.form.text(Campo::MF_Com)));
    scrivi("MF_Parametri", leggi("CF_SETTAGGIO", ctx_.form.text(Campo::MF_Param)));
    scrivi("MF_Ritardo", leggiGestaroDef("Delay", Valore::testo("")));
    if (resident) {
        scrivi("MF_File", Valore::testo(ctx_.cfg.GestaroFolder + "\\Casio\\CAS.txt"));
        scrivi("MF_Driver", Valore::testo(""));
    } else {
        scrivi("MF_Driver", leggiGestaroDef("MF_FILE_DRIVER", Valore::testo(m.driver)));
    }
}

void FiscalSettings::scriviNonPresente() {
    scrivi("MF_Active", Valore::intero(false));
    scrivi("MF_Type", Valore::testo(kTipoNonPresente));
    scrivi("MF_Prot", Valore::testo("Non Presente"));
    for (const char* key : {"MF_File", "MF_COM", "MF_Parametri", "MF_Ritardo", "MF_Driver"})
        scrivi(key, Valore::testo(""));
}

Valore FiscalSettings::leggiGestaroDef(const char* key, const Valore& defaultValue) {
    return ctx_.ini.LeggiValoreDef(key, defaultValue, ctx_.cfg.GestaroIni);
}

Valore FiscalSettings::leggiGestaroTesto(const char* key, const std::string& defaultText) {
    return Valore::testo(ctx_.ini.LeggiIni("Varie", key, defaultText, ctx_.cfg.GestaroIni));
}

void FiscalSettings::scrivi(const char* key, const Valore& value) {
    ctx_.ini.ScriviValore(key, value, ctx_.cfg.IniPath);
}

std::optional<std::string> FiscalSettings::avvisoRitardo() const {
    const core::Configurazione& cfg = ctx_.cfg;
    if (!cfg.MF_Active || cfg.MF_Ritardo > 0 || !attendeIlDriver(cfg.MF_Prot)) return std::nullopt;
    return "MF_Ritardo " + std::to_string(cfg.MF_Ritardo) + ": il driver non ha tempo di rispondere";
}

}  // namespace pontix::fiscal

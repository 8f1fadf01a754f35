#include "fiscal/ImpostazioniMisuratore.h"

#include <cstdint>

#include "core/Impostazioni.h"
#include "core/PresaDaGestaro.h"
#include "fiscal/ChiaviMisuratore.h"
#include "fiscal/ConsegnaMisuratore.h"
#include "fiscal/ModuloMisuratore.h"

namespace pontix::fiscal {

using core::Valore;

namespace {

// Gestaro's fiscal printer codes and what each means to this program.
struct Misuratore {
    const char* codice;
    const char* tipo;
    const char* protocollo;
    const char* driver;  // nullptr: a resident driver fed by MF_File
};

constexpr const char* kTipoNonPresente = "0 - NON PRESENTE";

Valore leggiGestaroDef(core::Context& ctx, const char* key, const Valore& defaultValue) {
    return ctx.ini.LeggiValoreDef(key, defaultValue, ctx.cfg.GestaroIni);
}

Valore leggiGestaroTesto(core::Context& ctx, const char* key, const std::string& defaultText) {
    return Valore::testo(ctx.ini.LeggiIni(core::kVarie, key, defaultText, ctx.cfg.GestaroIni));
}

void scrivi(core::Context& ctx, const char* key, const Valore& value) {
    ctx.ini.ScriviValore(key, value, ctx.cfg.IniPath);
}

// The resident driver's keys are read as values; the RCH drivers' port and line settings as
// plain text. Each key is read right before the write that uses it.
void scriviComeGestaro(core::Context& ctx, const Misuratore& m) {
    const bool resident = m.driver == nullptr;
    const auto leggi = [&](const char* key, const std::string& defaultText) {
        return resident ? leggiGestaroDef(ctx, key, Valore::testo(defaultText))
                        : leggiGestaroTesto(ctx, key, defaultText);
    };
    scrivi(ctx, kMF_Active, Valore::intero(true));
    scrivi(ctx, kMF_Type, Valore::testo(m.tipo));
    scrivi(ctx, kMF_Prot, Valore::testo(m.protocollo));
    scrivi(ctx, kMF_COM, leggi(kLocal_CommPre, ctx.form.text(campi::MF_Com)));
    scrivi(ctx, kMF_Parametri, leggi(kLocal_CF_SETTAGGIO, ctx.form.text(campi::MF_Param)));
    scrivi(ctx, kMF_Ritardo, leggiGestaroDef(ctx, kLocal_Delay, Valore::testo("")));
    if (resident) {
        scrivi(ctx, kMF_File, Valore::testo(ctx.cfg.GestaroFolder + "\\Casio\\CAS.txt"));
        scrivi(ctx, kMF_Driver, Valore::testo(""));
    } else {
        scrivi(ctx, kMF_Driver, leggiGestaroDef(ctx, kLocal_MF_FILE_DRIVER, Valore::testo(m.driver)));
    }
}

void scriviNonPresente(core::Context& ctx) {
    scrivi(ctx, kMF_Active, Valore::intero(false));
    scrivi(ctx, kMF_Type, Valore::testo(kTipoNonPresente));
    scrivi(ctx, kMF_Prot, Valore::testo("Non Presente"));
    for (const char* key : {kMF_File, kMF_COM, kMF_Parametri, kMF_Ritardo, kMF_Driver})
        scrivi(ctx, key, Valore::testo(""));
}

}  // namespace

void MF_StartUP_Valori(core::Context& ctx) {
    static constexpr const char* kTipi[] = {"24 - DITRON ZIP", "91 - RCH ONDA", "93 - RCH NUCLEO",
                                            "106 - RCH GLOBE", kTipoNonPresente};
    static constexpr const char* kProtocolli[] = {kProtCasioDitron, kProtOnda, kProtNucleo, kProtGlobe,
                                                  "Nessuno"};
    for (const char* tipo : kTipi) ctx.form.addEntry(campi::MF_Type, tipo);
    for (const char* protocollo : kProtocolli) ctx.form.addEntry(campi::MF_Protocol, protocollo);
}

void MF_StartUP_Gestaro(core::Context& ctx) {
    static const Misuratore kMisuratori[] = {
        {"24", "24 - DITRON ZIP", kProtCasioDitron, nullptr},
        {"91", "91 - RCH ONDA", kProtOnda, "C:\\Programmi\\OndaDriver\\OndaDriver.exe"},
        {"93", "93 - RCH NUCLEO", kProtNucleo, "C:\\Programmi\\NucleoDriver\\NucleoDriver.exe"},
        {"106", "106 - RCH GLOBE", kProtGlobe, "C:\\Programmi\\GlobeDriver\\GlobeDriver.exe"},
    };
    if (!core::daPrendereDaGestaro(ctx)) return;
    const std::string codice = ctx.ini.LeggiIni(core::kVarie, kLocal_MisPre, "0", ctx.cfg.GestaroIni);
    for (const Misuratore& m : kMisuratori) {
        if (codice == m.codice) {
            scriviComeGestaro(ctx, m);
            return;
        }
    }
    scriviNonPresente(ctx);
}

std::optional<std::string> ImpostazioniMisuratore::avvisoRitardo() const {
    const ConfigurazioneMisuratore& cfg = cfg_;
    if (!cfg.MF_Active || cfg.MF_Ritardo > 0 || !attendeIlDriver(cfg.MF_Prot)) return std::nullopt;
    return std::string(kMF_Ritardo) + " " + std::to_string(cfg.MF_Ritardo) + ": il driver non ha tempo di rispondere";
}

void ImpostazioniMisuratore::carica(std::vector<std::string>& avvisi) {
    ConfigurazioneMisuratore& cfg = cfg_;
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
    const Valore ritardo = read.value(kMF_Ritardo, Valore::numero(std::int64_t{kMF_RitardoPredefinito} * 10000));
    const auto passo = ritardo.toInteger(read.numbers());
    cfg.MF_Ritardo = passo.value_or(kMF_RitardoPredefinito);
    read.truth(kMF_ChkLog, cfg.MF_ChkLog);
    cfg.MF_Driver = read.valueText(kMF_Driver);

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
    if (!passo && cfg.MF_Active)
        avvisi.push_back(std::string(kMF_Ritardo) + " \"" + ritardo.toText(read.numbers()) + "\" non valido: usato " +
                         std::to_string(kMF_RitardoPredefinito));
}

void ImpostazioniMisuratore::salva() {
    const core::SettingsForm& form = ctx_.form;
    core::KeyWriter write(ctx_);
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

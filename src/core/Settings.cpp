#include "core/Settings.h"

#include "core/Absorb.h"

namespace pontix::core {

namespace {

constexpr const char* kVarie = "Varie";

template <typename Field, typename Converted>
void assignIf(Field& field, const Converted& converted) {
    if (converted) field = *converted;
}

Valore flag(bool condition) { return Valore::intero(condition); }

Valore textOf(const SettingsForm& form, Campo campo) { return Valore::testo(form.text(campo)); }

Valore stateOf(const SettingsForm& form, Campo campo) {
    return Valore::testo(std::to_string(form.state(campo)));
}

}  // namespace

void Settings::CaricaConfigurazione() {
    absorb([&] { caricaGestaro(); });
    absorb([&] { caricaDisplay(); });
    absorb([&] { caricaMisuratore(); });
    absorb([&] { caricaRicevute(); });
    absorb([&] { caricaPreconto(); });
}

void Settings::caricaGestaro() {
    Configurazione& cfg = ctx_.cfg;
    ProfileStore& ini = ctx_.ini;
    const auto numbers = ctx_.numbers();
    assignIf(cfg.Gestaro_Setting,
             Valore::testo(ini.LeggiIni(kVarie, "Gestaro_Setting", "-1", cfg.IniPath)).toTruth(numbers));
    ctx_.form.setChecked(Campo::chkGestaro, cfg.Gestaro_Setting);

    ctx_.form.setText(Campo::GestaroDir,
                      ini.LeggiIni(kVarie, "Gestaro_Directory", "C:\\TARVENIX", cfg.IniPath));
    cfg.GestaroFolder = ctx_.form.text(Campo::GestaroDir);
    cfg.GestaroIni = cfg.GestaroFolder + "\\_Local.ini";
}

void Settings::caricaDisplay() {
    Configurazione& cfg = ctx_.cfg;
    ProfileStore& ini = ctx_.ini;
    SettingsForm& form = ctx_.form;
    const auto numbers = ctx_.numbers();
    const Valore active = ini.LeggiValoreDef("Display_Active", Valore::intero(false), cfg.IniPath);
    // A word where a number belongs is taken as "off": the display stays quiet.
    if (!active.toTruth(numbers).value_or(false)) {
        cfg.Display_Active = false;
        form.setChecked(Campo::DLY_Active, false);
        return;
    }
    cfg.Display_Active = true;
    form.setChecked(Campo::DLY_Active, true);
    cfg.Display_File = ini.LeggiIni(kVarie, "Display_File", "", cfg.IniPath);
    cfg.Display_Type = ini.LeggiIni(kVarie, "Display_Type", "", cfg.IniPath);
    cfg.Display_COM = ini.LeggiIni(kVarie, "Display_COM", "", cfg.IniPath);
    cfg.Display_Parametri = ini.LeggiIni(kVarie, "Display_Parametri", "", cfg.IniPath);
    assignIf(cfg.Display_Delay,
             Valore::testo(ini.LeggiIni(kVarie, "Display_Delay", "", cfg.IniPath)).toInteger(numbers));

    form.setText(Campo::DLY_File, cfg.Display_File);
    if (cfg.Display_Type != "0") form.setText(Campo::DLY_Type, cfg.Display_Type);
    form.setText(Campo::DLY_com, cfg.Display_COM);
    form.setText(Campo::DLY_Param, cfg.Display_Parametri);
    form.setText(Campo::DLY_Delay, std::to_string(cfg.Display_Delay));

    if (auto port = Valore::testo(cfg.Display_COM).toInteger(numbers))
        ctx_.services.MSComm1.setPortNumber(*port);
    ctx_.services.MSComm1.setSettings(cfg.Display_Parametri);
}

void Settings::caricaMisuratore() {
    Configurazione& cfg = ctx_.cfg;
    ProfileStore& ini = ctx_.ini;
    SettingsForm& form = ctx_.form;
    const auto numbers = ctx_.numbers();
    const auto text = [&](const char* key, const char* byDefault) {
        return ini.LeggiValoreDef(key, Valore::testo(byDefault), cfg.IniPath).toText(numbers);
    };
    const auto zero = Valore::intero(false);
    assignIf(cfg.MF_Active, ini.LeggiValoreDef("MF_Active", zero, cfg.IniPath).toTruth(numbers));
    cfg.MF_File = text("MF_File", "");
    cfg.MF_File_Output = text("MF_File_Output", "");
    cfg.MF_Type = text("MF_type", "");
    cfg.MF_Prot = text("MF_Prot", "");
    cfg.MF_COM = text("MF_COM", "1");
    cfg.MF_Parametri = text("MF_Parametri", "9600,N,8,1");
    assignIf(cfg.MF_Buffer, ini.LeggiValoreDef("MF_Buffer", zero, cfg.IniPath).toTruth(numbers));
    assignIf(cfg.MF_Ritardo,
             ini.LeggiValoreDef("MF_Ritardo", Valore::numero(50 * 10000), cfg.IniPath).toInteger(numbers));
    assignIf(cfg.MF_ChkLog, ini.LeggiValoreDef("MF_ChkLog", zero, cfg.IniPath).toTruth(numbers));
    cfg.MF_Driver = text("MF_Driver", "");

    form.setChecked(Campo::MF_Active, cfg.MF_Active);
    form.setText(Campo::MF_File, cfg.MF_File);
    form.setText(Campo::MF_FileOutput, cfg.MF_File_Output);
    form.setText(Campo::MF_Driver, cfg.MF_Driver);
    form.setText(Campo::MF_Type, cfg.MF_Type);
    form.setText(Campo::MF_Protocol, cfg.MF_Prot);
    form.setText(Campo::MF_Com, cfg.MF_COM);
    form.setText(Campo::MF_Param, cfg.MF_Parametri);
    form.setChecked(Campo::MF_Buffer, cfg.MF_Buffer);
    form.setText(Campo::MF_Delay, std::to_string(cfg.MF_Ritardo));
    form.setChecked(Campo::MF_chkLog, cfg.MF_ChkLog);
}

void Settings::caricaRicevute() {
    Configurazione& cfg = ctx_.cfg;
    ProfileStore& ini = ctx_.ini;
    SettingsForm& form = ctx_.form;
    const auto numbers = ctx_.numbers();
    const auto empty = Valore::testo("");
    assignIf(cfg.RF_Active,
             ini.LeggiValoreDef("RF_Active", Valore::intero(false), cfg.IniPath).toTruth(numbers));
    cfg.RF_Stampante = ini.LeggiValoreDef("RF_Stampante", empty, cfg.IniPath).toText(numbers);
    cfg.RF_Seriale = ini.LeggiValoreDef("RF_Seriale", empty, cfg.IniPath);
    cfg.RF_File = ini.LeggiValoreDef("RF_File", empty, cfg.IniPath).toText(numbers);
    assignIf(cfg.RF_Righe, ini.LeggiValoreDef("RF_Righe", empty, cfg.IniPath).toInteger(numbers));

    form.setChecked(Campo::RF_Active, cfg.RF_Active);
    form.setText(Campo::RF_Printer, cfg.RF_Stampante);
    form.setText(Campo::RF_COM, cfg.RF_Seriale.toText(numbers));
    form.setText(Campo::RF_File, cfg.RF_File);
    form.setText(Campo::RF_Righe, std::to_string(cfg.RF_Righe));
}

void Settings::caricaPreconto() {
    Configurazione& cfg = ctx_.cfg;
    ProfileStore& ini = ctx_.ini;
    SettingsForm& form = ctx_.form;
    const auto numbers = ctx_.numbers();
    const auto text = [&](const char* key, const char* byDefault) {
        return ini.LeggiValoreDef(key, Valore::testo(byDefault), cfg.IniPath).toText(numbers);
    };
    const auto zero = Valore::intero(false);
    assignIf(cfg.Cort_Active, ini.LeggiValoreDef("Cort_Active", zero, cfg.IniPath).toTruth(numbers));
    cfg.Cort_Printer = text("Cort_Printer", "NON PRESENTE");
    cfg.Cort_Com = ini.LeggiValoreDef("Cort_Com", Valore::testo(""), cfg.IniPath);
    cfg.Cort_Sett = text("Cort_Sett", "9600,N,8,1");
    cfg.Cort_File = text("Cort_File", "");
    assignIf(cfg.Cort_Logo, ini.LeggiValoreDef("Cort_Logo", zero, cfg.IniPath).toTruth(numbers));

    form.setChecked(Campo::Cort_Active, cfg.Cort_Active);
    form.setText(Campo::Cort_Printer, cfg.Cort_Printer);
    form.setText(Campo::Cort_File, cfg.Cort_File);
    form.setText(Campo::Cort_COM, cfg.Cort_Com.toText(numbers));
    form.setChecked(Campo::Cort_Logo, cfg.Cort_Logo);

    if (cfg.Cort_Printer == "DPT-282") {
        if (auto port = cfg.Cort_Com.toInteger(numbers))
            ctx_.services.COMPreconto.setPortNumber(*port);
        ctx_.services.COMPreconto.setSettings(cfg.Cort_Sett);
    }
}

void Settings::SalvaConfigurazione() {
    Configurazione& cfg = ctx_.cfg;
    ProfileStore& ini = ctx_.ini;
    const SettingsForm& form = ctx_.form;
    const std::string& file = cfg.IniPath;
    const auto write = [&](const char* key, const Valore& value) {
        absorb([&] { ini.ScriviValore(key, value, file); });
    };

    absorb([&] { ini.ScriviIni(kVarie, "Gestaro_Directory", form.text(Campo::GestaroDir), file); });
    absorb([&] { ini.ScriviIni(kVarie, "Gestaro_Setting", std::to_string(form.state(Campo::chkGestaro)), file); });

    write("Display_Active", flag(form.checked(Campo::DLY_Active) &&
                                 form.text(Campo::DLY_Type) != "NON PRESENTE"));
    write("Display_File", textOf(form, Campo::DLY_File));
    write("Display_Type", textOf(form, Campo::DLY_Type));
    write("Display_COM", textOf(form, Campo::DLY_com));
    write("Display_Parametri", textOf(form, Campo::DLY_Param));

    write("MF_Active", flag(form.checked(Campo::MF_Active) &&
                            form.text(Campo::MF_Type) != "0 - NON PRESENTE"));
    write("MF_File", textOf(form, Campo::MF_File));
    write("MF_File_Output", textOf(form, Campo::MF_FileOutput));
    write("MF_Type", textOf(form, Campo::MF_Type));
    write("MF_Prot", textOf(form, Campo::MF_Protocol));
    write("MF_COM", textOf(form, Campo::MF_Com));
    write("MF_Parametri", textOf(form, Campo::MF_Param));
    write("MF_Buffer", stateOf(form, Campo::MF_Buffer));
    write("MF_Ritardo", textOf(form, Campo::MF_Delay));

    write("RF_Active", flag(form.checked(Campo::RF_Active) &&
                            !trimBlanks(form.text(Campo::RF_File)).empty()));
    write("RF_Stampante", textOf(form, Campo::RF_Printer));
    write("RF_Seriale", textOf(form, Campo::RF_COM));
    write("RF_File", textOf(form, Campo::RF_File));
    write("RF_Righe", textOf(form, Campo::RF_Righe));

    write("CORT_Active", flag(form.checked(Campo::Cort_Active) &&
                              form.text(Campo::Cort_Printer) != "NON PRESENTE"));
    write("CORT_Printer", textOf(form, Campo::Cort_Printer));
    write("CORT_File", textOf(form, Campo::Cort_File));
    write("CORT_COM", textOf(form, Campo::Cort_COM));
    write("CORT_Logo", stateOf(form, Campo::Cort_Logo));

    CaricaConfigurazione();
}

}  // namespace pontix::core

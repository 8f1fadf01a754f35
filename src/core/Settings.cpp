#include "core/Settings.h"

#include "core/Absorb.h"

namespace pontix::core {

namespace {

// The test asks whether a conversion gave a value, not whether that value is true: a converted
// false or 0 is still assigned.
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
    const ProfileStore::ReadOnce once(ctx_.ini);
    avvisi_.clear();
    absorb("CaricaConfigurazione: caricaGestaro", [&] { caricaGestaro(); });
    absorb("CaricaConfigurazione: caricaDisplay", [&] { caricaDisplay(); });
    absorb("CaricaConfigurazione: caricaMisuratore", [&] { caricaMisuratore(); });
    absorb("CaricaConfigurazione: caricaRicevute", [&] { caricaRicevute(); });
    absorb("CaricaConfigurazione: caricaPreconto", [&] { caricaPreconto(); });
}

void leggiGestaroSetting(Context& ctx) {
    const std::string stored = ctx.ini.LeggiIni(kVarie, "Gestaro_Setting", "-1", ctx.cfg.IniPath);
    assignIf(ctx.cfg.Gestaro_Setting, Valore::testo(stored).toTruth(ctx.numbers()));
}

namespace {

// Reads the program's keys the two ways the key table names: plain text, and a value with its
// default. A conversion that cannot be done leaves the field as it was.
class KeyReader {
public:
    explicit KeyReader(Context& ctx)
        : ini_(ctx.ini), file_(ctx.cfg.IniPath), numbers_(ctx.numbers()) {}

    std::string text(const char* key) { return ini_.LeggiIni(kVarie, key, "", file_); }
    void integerOfText(const char* key, std::int16_t& field) {
        assignIf(field, Valore::testo(text(key)).toInteger(numbers_));
    }

    Valore value(const char* key, const Valore& byDefault) {
        return ini_.LeggiValoreDef(key, byDefault, file_);
    }
    std::string valueText(const char* key, const char* byDefault = "") {
        return value(key, Valore::testo(byDefault)).toText(numbers_);
    }
    void truth(const char* key, bool& field) {
        assignIf(field, value(key, Valore::intero(false)).toTruth(numbers_));
    }
    void integer(const char* key, const Valore& byDefault, std::int16_t& field) {
        assignIf(field, value(key, byDefault).toInteger(numbers_));
    }

    platform::NumberFormat numbers() const { return numbers_; }

private:
    ProfileStore& ini_;
    const std::string& file_;
    platform::NumberFormat numbers_;
};

}  // namespace

void Settings::caricaGestaro() {
    Configurazione& cfg = ctx_.cfg;
    leggiGestaroSetting(ctx_);
    ctx_.form.setChecked(Campo::chkGestaro, cfg.Gestaro_Setting);

    ctx_.form.setText(Campo::GestaroDir,
                      ctx_.ini.LeggiIni(kVarie, "Gestaro_Directory", "C:\\TARVENIX", cfg.IniPath));
    cfg.GestaroFolder = ctx_.form.text(Campo::GestaroDir);
    cfg.GestaroIni = cfg.GestaroFolder + "\\_Local.ini";
}

void Settings::caricaDisplay() {
    Configurazione& cfg = ctx_.cfg;
    SettingsForm& form = ctx_.form;
    KeyReader read(ctx_);
    // A word where a number belongs is taken as "off": the display stays quiet.
    if (!read.value("Display_Active", Valore::intero(false)).toTruth(read.numbers()).value_or(false)) {
        cfg.Display_Active = false;
        form.setChecked(Campo::DLY_Active, false);
        return;
    }
    cfg.Display_Active = true;
    form.setChecked(Campo::DLY_Active, true);
    cfg.Display_File = read.text("Display_File");
    cfg.Display_Type = read.text("Display_Type");
    cfg.Display_COM = read.text("Display_COM");
    cfg.Display_Parametri = read.text("Display_Parametri");
    read.integerOfText("Display_Delay", cfg.Display_Delay);

    form.setText(Campo::DLY_File, cfg.Display_File);
    if (cfg.Display_Type != "0") form.setText(Campo::DLY_Type, cfg.Display_Type);
    form.setText(Campo::DLY_com, cfg.Display_COM);
    form.setText(Campo::DLY_Param, cfg.Display_Parametri);
    form.setText(Campo::DLY_Delay, std::to_string(cfg.Display_Delay));

    // No port number, no port: the display would otherwise write to whatever port it had, COM1
    // at first, where another device may listen. Its texts wait until the port is set.
    ctx_.services.MSComm1.setPortNumber(Valore::testo(cfg.Display_COM).toInteger(read.numbers()).value_or(0));
    ctx_.services.MSComm1.setSettings(cfg.Display_Parametri);
}

void Settings::caricaMisuratore() {
    Configurazione& cfg = ctx_.cfg;
    SettingsForm& form = ctx_.form;
    KeyReader read(ctx_);
    read.truth("MF_Active", cfg.MF_Active);
    cfg.MF_File = read.valueText("MF_File");
    cfg.MF_File_Output = read.valueText("MF_File_Output");
    cfg.MF_Type = read.valueText("MF_type");
    cfg.MF_Prot = read.valueText("MF_Prot");
    cfg.MF_COM = read.valueText("MF_COM", "1");
    cfg.MF_Parametri = read.valueText("MF_Parametri", "9600,N,8,1");
    read.truth("MF_Buffer", cfg.MF_Buffer);
    // A wait that cannot be read (letters, past 16 bits) would leave the field at 0, and every
    // receipt would be given up before its driver has started: it counts as the default.
    const Valore ritardo = read.value("MF_Ritardo", Valore::numero(kMF_RitardoPredefinito * 10000));
    const auto passo = ritardo.toInteger(read.numbers());
    cfg.MF_Ritardo = passo.value_or(kMF_RitardoPredefinito);
    read.truth("MF_ChkLog", cfg.MF_ChkLog);
    cfg.MF_Driver = read.valueText("MF_Driver");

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
    if (!passo && cfg.MF_Active)
        avvisi_.push_back("MF_Ritardo \"" + ritardo.toText(read.numbers()) + "\" non valido: usato " +
                          std::to_string(kMF_RitardoPredefinito));
}

void Settings::caricaRicevute() {
    Configurazione& cfg = ctx_.cfg;
    SettingsForm& form = ctx_.form;
    KeyReader read(ctx_);
    read.truth("RF_Active", cfg.RF_Active);
    cfg.RF_Stampante = read.valueText("RF_Stampante");
    cfg.RF_Seriale = read.value("RF_Seriale", Valore::testo(""));
    cfg.RF_File = read.valueText("RF_File");
    read.integer("RF_Righe", Valore::testo(""), cfg.RF_Righe);

    form.setChecked(Campo::RF_Active, cfg.RF_Active);
    form.setText(Campo::RF_Printer, cfg.RF_Stampante);
    form.setText(Campo::RF_COM, cfg.RF_Seriale.toText(read.numbers()));
    form.setText(Campo::RF_File, cfg.RF_File);
    form.setText(Campo::RF_Righe, std::to_string(cfg.RF_Righe));
}

void Settings::caricaPreconto() {
    Configurazione& cfg = ctx_.cfg;
    SettingsForm& form = ctx_.form;
    KeyReader read(ctx_);
    read.truth("Cort_Active", cfg.Cort_Active);
    cfg.Cort_Printer = read.valueText("Cort_Printer", "NON PRESENTE");
    cfg.Cort_Com = read.value("Cort_Com", Valore::testo(""));
    cfg.Cort_Sett = read.valueText("Cort_Sett", "9600,N,8,1");
    cfg.Cort_File = read.valueText("Cort_File");
    read.truth("Cort_Logo", cfg.Cort_Logo);

    form.setChecked(Campo::Cort_Active, cfg.Cort_Active);
    form.setText(Campo::Cort_Printer, cfg.Cort_Printer);
    form.setText(Campo::Cort_File, cfg.Cort_File);
    form.setText(Campo::Cort_COM, cfg.Cort_Com.toText(read.numbers()));
    form.setChecked(Campo::Cort_Logo, cfg.Cort_Logo);

    if (cfg.Cort_Printer == "DPT-282") {
        if (auto port = cfg.Cort_Com.toInteger(read.numbers()))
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
        ini.ScriviValore(key, value, file);
    };

    ini.ScriviIni(kVarie, "Gestaro_Directory", form.text(Campo::GestaroDir), file);
    ini.ScriviIni(kVarie, "Gestaro_Setting", std::to_string(form.state(Campo::chkGestaro)), file);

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

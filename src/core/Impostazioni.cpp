#include "core/Impostazioni.h"

#include "core/Absorb.h"
#include "core/ChiaviIni.h"

namespace pontix::core {

namespace {

template <typename Field, typename Converted>
void assignIf(Field& field, const Converted& converted) {
    if (converted) field = *converted;
}

}  // namespace

void Impostazioni::CaricaConfigurazione() {
    const ProfileStore::ReadOnce once(ctx_.ini);
    avvisi_.clear();
    absorb("CaricaConfigurazione: caricaGestaro", [&] { caricaGestaro(); });
    absorb("CaricaConfigurazione: caricaMetriche",
           [&] { ctx_.cfg.Metriche_File = ctx_.ini.LeggiIni(kVarie, kMetriche_File, "", ctx_.cfg.IniPath); });
    for (const auto& dispositivo : dispositivi_)
        absorb(std::string("CaricaConfigurazione: carica") + dispositivo->descrizione().codice,
               [&] { dispositivo->carica(avvisi_); });
}

void leggiGestaroSetting(Context& ctx) {
    const std::string stored = ctx.ini.LeggiIni(kVarie, kGestaro_Setting, "-1", ctx.cfg.IniPath);
    assignIf(ctx.cfg.Gestaro_Setting, Valore::testo(stored).toTruth(ctx.numbers()));
}

KeyReader::KeyReader(Context& ctx) : ini_(ctx.ini), file_(ctx.cfg.IniPath), numbers_(ctx.numbers()) {}

std::string KeyReader::text(const char* key) { return ini_.LeggiIni(kVarie, key, "", file_); }

void KeyReader::integerOfText(const char* key, std::int16_t& field) {
    assignIf(field, Valore::testo(text(key)).toInteger(numbers_));
}

Valore KeyReader::value(const char* key, const Valore& byDefault) { return ini_.LeggiValoreDef(key, byDefault, file_); }

std::string KeyReader::valueText(const char* key, const char* byDefault) {
    return value(key, Valore::testo(byDefault)).toText(numbers_);
}

void KeyReader::truth(const char* key, bool& field) {
    assignIf(field, value(key, Valore::intero(false)).toTruth(numbers_));
}

void KeyReader::integer(const char* key, const Valore& byDefault, std::int16_t& field) {
    assignIf(field, value(key, byDefault).toInteger(numbers_));
}

void KeyWriter::value(const char* key, const Valore& value) { ctx_.ini.ScriviValore(key, value, ctx_.cfg.IniPath); }

void KeyWriter::textOf(const char* key, const DescrizioneCampo& campo) { value(key, Valore::testo(ctx_.form.text(campo))); }

void KeyWriter::stateOf(const char* key, const DescrizioneCampo& campo) {
    value(key, Valore::testo(std::to_string(ctx_.form.state(campo))));
}

void Impostazioni::caricaGestaro() {
    Configurazione& cfg = ctx_.cfg;
    leggiGestaroSetting(ctx_);
    ctx_.form.setChecked(campi::chkGestaro, cfg.Gestaro_Setting);

    ctx_.form.setText(campi::GestaroDir, ctx_.ini.LeggiIni(kVarie, kGestaro_Directory, "C:\\TARVENIX", cfg.IniPath));
    cfg.GestaroFolder = ctx_.form.text(campi::GestaroDir);
    cfg.GestaroIni = cfg.GestaroFolder + "\\_Local.ini";
}

void Impostazioni::SalvaConfigurazione() {
    ProfileStore& ini = ctx_.ini;
    const SettingsForm& form = ctx_.form;
    const std::string& file = ctx_.cfg.IniPath;
    ini.ScriviIni(kVarie, kGestaro_Directory, form.text(campi::GestaroDir), file);
    ini.ScriviIni(kVarie, kGestaro_Setting, std::to_string(form.state(campi::chkGestaro)), file);
    for (const auto& dispositivo : dispositivi_) dispositivo->salva();

    CaricaConfigurazione();
}

}  // namespace pontix::core

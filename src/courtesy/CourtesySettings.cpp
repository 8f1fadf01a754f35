/*
 * Takes Gestaro's courtesy printer over into the program's INI file, loads and saves the printer's
 * settings, and sends a test print. The takeover looks a numeric model code up in a table and
 * applies one write rule per key. Loading fills the shared `ConfigurazionePreconto` from the INI
 * file, then the form and, for "DPT-282", the serial port. Saving goes straight from the form to
 * the INI file and leaves that configuration as it was. The takeover too changes only the file, so
 * its values reach the settings at the next load after it.
 */
#include "courtesy/CourtesySettings.h"

#include <iterator>

#include "core/Impostazioni.h"
#include "core/PresaDaGestaro.h"
#include "courtesy/ChiaviPreconto.h"
#include "courtesy/ModuloPreconto.h"
#include "courtesy/PortaPreconto.h"

namespace pontix::courtesy {

using core::Valore;

namespace {

// These texts are compared character by character elsewhere: the renderers are picked by them, and
// "NON PRESENTE" keeps the printer from being saved as active. A changed spelling here would no
// longer match.
constexpr const char* kTipiPreconto[] = {"OLIVETTI PRT100 NonFiscale", "SAMSUNG", "DPT-282", "NON PRESENTE",
                                         "UNIPOS TARVENIX"};

// The first 30 characters of "ambaraBA CICI COCO TRE CIVETTE SUL COMO9CHE FA".
constexpr const char* kTestoDiProva = "ambaraBA CICI COCO TRE CIVETTE";

}  // namespace

// How one key of the program's file follows Gestaro's courtesy printer.
enum class Scrittura {
    No,                           // not written
    Testo,                        // `testo`
    Proprio,                      // the key's own value, `testo` when missing or blank
    PortaSeIndicata,              // Gestaro's port, when it names one
    Porta,                        // Gestaro's port, blank included
    ImpostazioniSePortaIndicata,  // Gestaro's serial settings, when it names a port
};

// `testo` counts only for `Testo`, as the value itself, and for `Proprio`, as the default; the
// other rules ignore it.
struct ChiaveCortesia {
    const char* nome;
    Scrittura scrittura;
    const char* testo = "";
};

namespace {

constexpr const char* kLogoGestaro = "c:\\Tarvenix\\LogoCassa.bmp";

// Gestaro's model code and the keys it writes, in the order they are written.
struct ModelloGestaro {
    int codice;  // 0: any code not listed
    ChiaveCortesia chiavi[5];
};

// Shared by codes 108 and 111, which leave the printer type and the logo file as the user set
// them. The table copies it element by element because an array member cannot be initialised from
// another array.
constexpr ChiaveCortesia kSeriale[5] = {
    {kCort_Printer, Scrittura::No},
    {kCort_File, Scrittura::No},
    {kCort_COM, Scrittura::Porta},
    {kCort_Sett, Scrittura::ImpostazioniSePortaIndicata},
    {kCort_Logo, Scrittura::Proprio, "0"},
};

// The entry with code 0 must stay last: `modelloDi` falls back to the last element by position,
// not by its code.
constexpr ModelloGestaro kModelli[] = {
    {28,
     {{kCort_Printer, Scrittura::Testo, "OLIVETTI PRT100 NonFiscale"},
      {kCort_File, Scrittura::Testo, ""},
      {kCort_COM, Scrittura::PortaSeIndicata},
      {kCort_Sett, Scrittura::No},
      {kCort_Logo, Scrittura::Testo, "0"}}},
    {66,
     {{kCort_Printer, Scrittura::Testo, "SAMSUNG"},
      {kCort_File, Scrittura::Proprio, kLogoGestaro},
      {kCort_COM, Scrittura::PortaSeIndicata},
      {kCort_Sett, Scrittura::No},
      {kCort_Logo, Scrittura::Proprio, "0"}}},
    {108, {kSeriale[0], kSeriale[1], kSeriale[2], kSeriale[3], kSeriale[4]}},
    {111, {kSeriale[0], kSeriale[1], kSeriale[2], kSeriale[3], kSeriale[4]}},
    {0,
     {{kCort_Printer, Scrittura::Testo, "NON PRESENTE"},
      {kCort_File, Scrittura::Testo, ""},
      {kCort_COMNonPresente, Scrittura::Testo, ""},
      {kCort_Sett, Scrittura::No},
      {kCort_Logo, Scrittura::Testo, "0"}}},
};

// Code 66 finds its own entry; code 50 matches none and gets the last one, which sets the type to
// "NON PRESENTE".
const ModelloGestaro& modelloDi(int codice) {
    for (const ModelloGestaro& m : kModelli)
        if (m.codice == codice) return m;
    return kModelli[std::size(kModelli) - 1];
}

// An empty `valore` means the key is not touched, which differs from writing a blank. With code
// 108 and a blank port in Gestaro's file, `Porta` still writes `Cort_COM`, while
// `ImpostazioniSePortaIndicata` leaves `Cort_Sett` alone.
void scriviChiave(core::Context& ctx, const ChiaveCortesia& chiave) {
    const core::Configurazione& cfg = ctx.cfg;
    core::ProfileStore& ini = ctx.ini;
    // Read on demand, so rules that do not depend on the port never look it up.
    const auto porta = [&] { return ini.LeggiValore(kLocal_BANCO_DS_STAMPANTE_C, cfg.GestaroIni); };
    std::optional<Valore> valore;
    switch (chiave.scrittura) {
    case Scrittura::No: break;
    case Scrittura::Testo: valore = Valore::testo(chiave.testo); break;
    // Reads and writes the same key of the program's file, so a value the user chose survives and
    // a missing one is filled in with the default.
    case Scrittura::Proprio: valore = ini.LeggiValoreDef(chiave.nome, Valore::testo(chiave.testo), cfg.IniPath); break;
    case Scrittura::Porta: valore = porta(); break;
    case Scrittura::PortaSeIndicata:
        if (!core::TestoVuoto(porta())) valore = porta();
        break;
    case Scrittura::ImpostazioniSePortaIndicata:
        if (!core::TestoVuoto(porta()))
            valore = ini.LeggiValoreDef(kLocal_BANCO_DS_STAMPANTE_P, Valore::testo("9600,N,8,1"), cfg.GestaroIni);
        break;
    }
    if (valore) ini.ScriviValore(chiave.nome, valore, cfg.IniPath);
}

}  // namespace

void Cort_StartUP_Valori(core::Context& ctx) {
    for (const char* tipo : kTipiPreconto) ctx.form.addEntry(campi::Cort_Printer, tipo);
}

// Stops without writing a key when Gestaro's file is absent, or when its model code is blank or no
// integer; the program's own settings then stay as they were.
void Cort_StartUP_Gestaro(core::Context& ctx) {
    const core::Configurazione& cfg = ctx.cfg;
    // Whatever "Settaggi come Gestaro" says; but a file that is not there has nothing to give.
    if (!core::iniGestaroPresente(ctx)) return;
    const Valore codice = ctx.ini.LeggiValore(kLocal_BANCO_DS_STAMPANTE, cfg.GestaroIni);
    if (core::TestoVuoto(codice)) return;
    const auto intero = codice.toInteger(ctx.numbers());
    if (!intero) {
        // Tells the two failures apart: a code that parses as a number but does not fit an integer
        // is reported as "Overflow", while one such as "abc" is a type mismatch.
        const bool numero = core::parseNumber(codice.toText(ctx.numbers()), ctx.numbers()).has_value();
        ctx.services.messages.show("Stampante Cortesia Gestaro - Errore\r\n" +
                                       std::string(numero ? "Overflow" : "Tipo non corrispondente"),
                                   platform::MessageButtons::Ok);
        return;
    }
    for (const ChiaveCortesia& chiave : modelloDi(*intero).chiavi) scriviChiave(ctx, chiave);
}

// The port is closed on every way out, so a failed test print does not keep it from the
// "DPT-282" pre-bills or from other programs.
void CourtesySettings::Command1_Click() {
    platform::SerialPort& porta = ctx_.services.porta(kPortaPreconto);
    // A pre-bill on its way is not cut into, nor its port taken from it.
    if (precontoSullaLinea()) {
        ctx_.services.messages.show("Errore: Porta COM" + std::to_string(porta.portNumber()) + " in uso per un preconto",
                                    platform::MessageButtons::Ok);
        return;
    }
    // The result is kept until the port is closed, so the line is already free while the message
    // is on show.
    const auto errore = stampaDiProva();
    porta.close();
    if (errore) ctx_.services.messages.show("Errore: " + *errore, platform::MessageButtons::Ok);
}

// The order matters: the port takes its number and settings first, these are read back to see
// whether it accepted them, and only then is it opened and written to. Each failure returns at
// once and leaves closing to the caller.
std::optional<std::string> CourtesySettings::stampaDiProva() {
    platform::SerialPort& porta = ctx_.services.porta(kPortaPreconto);
    if (!impostaPortaPreconto(ctx_, cfg_)) return "Tipo non corrispondente";
    if (porta.settings() != cfg_.Cort_Sett) return "Impostazioni della porta non valide: " + cfg_.Cort_Sett;
    const std::string nome = "COM" + std::to_string(porta.portNumber());
    if (!porta.isOpen() && !porta.open()) return "Porta " + nome + " non disponibile";
    // The closing part goes out only when the text was taken whole, since `||` stops at the first
    // failed write.
    if (porta.write(kTestoDiProva) != platform::Written::All ||
        porta.write(chiusuraPreconto()) != platform::Written::All)
        return "Scrittura sulla porta " + nome + " non riuscita";
    return std::nullopt;
}

void CourtesySettings::carica(std::vector<std::string>&) {
    ConfigurazionePreconto& cfg = cfg_;
    core::SettingsForm& form = ctx_.form;
    core::KeyReader read(ctx_);
    read.truth(kCort_ActiveLetta, cfg.Cort_Active);
    cfg.Cort_Printer = read.valueText(kCort_PrinterLetta, "NON PRESENTE");
    cfg.Cort_Com = read.value(kCort_COMLetta, Valore::testo(""));
    cfg.Cort_Sett = read.valueText(kCort_SettLetta, "9600,N,8,1");
    cfg.Cort_File = read.valueText(kCort_FileLetta);
    read.truth(kCort_LogoLetta, cfg.Cort_Logo);

    form.setChecked(campi::Cort_Active, cfg.Cort_Active);
    form.setText(campi::Cort_Printer, cfg.Cort_Printer);
    form.setText(campi::Cort_File, cfg.Cort_File);
    form.setText(campi::Cort_COM, cfg.Cort_Com.toText(read.numbers()));
    form.setChecked(campi::Cort_Logo, cfg.Cort_Logo);

    // Only "DPT-282" prints over the serial line; the other renderers go through system printers,
    // so their port is not set here. A `Cort_Com` that is no integer, such as "LPT1", leaves the
    // port number alone but still applies the line settings.
    if (cfg.Cort_Printer == "DPT-282") {
        platform::SerialPort& porta = ctx_.services.porta(kPortaPreconto);
        if (auto port = cfg.Cort_Com.toInteger(read.numbers())) porta.setPortNumber(*port);
        porta.setSettings(cfg.Cort_Sett);
    }
}

void CourtesySettings::salva() {
    const core::SettingsForm& form = ctx_.form;
    core::KeyWriter write(ctx_);
    // A ticked box with type "NON PRESENTE" is saved as off, so the lane does not start for a
    // printer that is not there.
    write.truth(kCort_Active, form.checked(campi::Cort_Active) && form.text(campi::Cort_Printer) != "NON PRESENTE");
    write.textOf(kCort_Printer, campi::Cort_Printer);
    write.textOf(kCort_File, campi::Cort_File);
    write.textOf(kCort_COM, campi::Cort_COM);
    write.stateOf(kCort_Logo, campi::Cort_Logo);
}

}  // namespace pontix::courtesy

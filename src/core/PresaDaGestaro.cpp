#include "core/PresaDaGestaro.h"

#include "core/Absorb.h"
#include "core/ChiaviIni.h"
#include "core/Impostazioni.h"

namespace pontix::core {

namespace {

constexpr const char* kCartellaGestaroPredefinita = "C:\\Tarvenix";
constexpr const char* kRuntimePredefinito = "C:\\Programmi\\Access 97 Runtime\\msaccess.exe";

}  // namespace

bool iniGestaroPresente(Context& ctx) {
    platform::Files& files = ctx.services.files;
    const std::string& file = ctx.cfg.GestaroIni;
    return !file.empty() && files.entryExists(file) && !files.folderExists(file);
}

bool daPrendereDaGestaro(Context& ctx) { return ctx.cfg.Gestaro_Setting && iniGestaroPresente(ctx); }

void PresaDaGestaro::Dir_StartUP_Gestaro() {
    Configurazione& cfg = ctx_.cfg;
    ProfileStore& ini = ctx_.ini;
    std::string folder =
        ini.LeggiValoreDef(kGestaro_Directory, Valore::testo(""), cfg.IniPath).toText(ctx_.numbers());
    if (folder.empty()) {
        folder = kCartellaGestaroPredefinita;
    } else if (folder.back() == '\\') {
        folder.pop_back();
    }
    cfg.GestaroFolder = folder;
    ctx_.form.setText(campi::GestaroDir, folder);
    ini.ScriviIni(kVarie, kGestaro_Directory, cfg.GestaroFolder, cfg.IniPath);
    cfg.GestaroIni = cfg.GestaroFolder + "\\_Local.ini";

    absorb("Dir_StartUP_Gestaro", [&] {
        // Without Gestaro's file there is no runtime to record: what an earlier start recorded
        // stays, and only a first start records the default.
        if (!iniGestaroPresente(ctx_) && !TestoVuoto(ini.LeggiValore(kRunTimeGestaro, cfg.IniPath))) return;
        const std::string runtime =
            ini.LeggiValoreDef(kLocal_RT_Access, Valore::testo(kRuntimePredefinito), cfg.GestaroIni)
                .toText(ctx_.numbers());
        ini.ScriviValore(kRunTimeGestaro, Valore::testo(runtime), cfg.IniPath);
    });
}

bool PresaDaGestaro::daPrendere() {
    leggiGestaroSetting(ctx_);
    return daPrendereDaGestaro(ctx_);
}

std::string PresaDaGestaro::leggiGestaro(const char* key) {
    return ctx_.ini.LeggiIni(kVarie, key, "", ctx_.cfg.GestaroIni);
}

// Only the protected form is ever stored; when protection fails nothing is written, so the clear
// text can never reach the file.
void PresaDaGestaro::scriviPassword(const char* key, const std::string& password) {
    if (auto protectedForm = ctx_.services.protection.protect(password))
        ctx_.ini.ScriviIni(kVarie, key, *protectedForm, ctx_.cfg.IniPath);
}

void PresaDaGestaro::FTP_StartUP_Gestaro() {
    if (!daPrendere()) return;
    const std::string address = leggiGestaro(kLocal_Si_FTP_ptp);
    const std::string user = leggiGestaro(kLocal_Si_NomeUT_ptp);
    const std::string password = leggiGestaro(kLocal_Si_Psw_ptp);
    const std::string& file = ctx_.cfg.IniPath;
    ctx_.ini.ScriviIni(kVarie, kFTP_Indirizzo, address, file);
    ctx_.ini.ScriviIni(kVarie, kFTP_User, user, file);
    absorb("FTP_StartUP_Gestaro: scriviPassword", [&] { scriviPassword(kFTP_Pw, password); });
}

void PresaDaGestaro::WEB_StartUP_Gestaro() {
    if (!daPrendere()) return;
    const std::string connection = leggiGestaro(kLocal_GG_CONNESSIONE);
    const std::string account = leggiGestaro(kLocal_GG_ACCOUNT);
    const std::string password = leggiGestaro(kLocal_GG_PSW);
    const bool dial = !connection.empty() && !account.empty() && !password.empty();
    const std::string& file = ctx_.cfg.IniPath;
    ctx_.ini.ScriviIni(kVarie, kWEB_Connection, connection, file);
    ctx_.ini.ScriviIni(kVarie, kWEB_User, account, file);
    absorb("WEB_StartUP_Gestaro: scriviPassword", [&] { scriviPassword(kWEB_Pw, password); });
    ctx_.ini.ScriviIni(kVarie, kWEB_chkDial, dial ? "-1" : "0", file);
}

}  // namespace pontix::core

#include "core/ChiaviIni.h"

#include <algorithm>

namespace pontix::core {

namespace {

constexpr ChiaveIni kChiavi[] = {
    {kGestaro_Directory, "", Lettura::Testo, "C:\\TARVENIX", kFinestraETakeover, "Dir_StartUP_Gestaro", "",
     false,
     "Gestaro's working folder, which holds `_Local.ini`. Every start writes it back without a "
     "trailing `\\`, and as `C:\\Tarvenix` when it is empty.",
     "Cartella di lavoro di Gestaro, che contiene _Local.ini"},
    {kGestaro_Setting, "", Lettura::Testo, "-1", Finestra, "", "", false,
     "\"Settaggi come Gestaro\": take the device settings over from Gestaro at every start "
     "(check box state `0`/`1`; missing means true).",
     "Settaggi come Gestaro: a ogni avvio prende da _Local.ini le impostazioni delle periferiche (-1 o 1 s\xEC, 0 no)"},
    {kMetriche_File, "", Lettura::Testo, "", AMano, "", "", false,
     "The metrics file for the chain's monitoring, in Prometheus' text format "
     "([monitoring.md](monitoring.md)): a full path; missing or empty, `Pontix.prom` in the program "
     "folder; `0`, no file. Read at every start and after a save.",
     "File delle metriche per il monitoraggio della catena (formato di Prometheus): percorso completo; "
     "vuoto, Pontix.prom nella cartella del programma; 0, nessun file"},
    {kChiaveFinestraStorico, "", Lettura::DallaFinestra, "", FinestraStorico, "", "", false,
     "The size the \"Ultimi lavori\" window was left at: the width and height of its inside at 100 % "
     "scaling, then `,1` when it was maximised (`760,400,1`). A value it cannot use gives its first size."},
    {kRunTimeGestaro, "", Lettura::No, "", Takeover, "Dir_StartUP_Gestaro", kLocal_RT_Access, true,
     "The database runtime that runs Gestaro (written at every start from Gestaro's file; without "
     "that file only when it holds nothing); default `C:\\Programmi\\Access 97 Runtime\\msaccess.exe`."},
    {kFTP_Indirizzo, "", Lettura::No, "", Takeover, "FTP_StartUP_Gestaro", kLocal_Si_FTP_ptp, true,
     "Gestaro's FTP server address."},
    {kFTP_User, "", Lettura::No, "", Takeover, "FTP_StartUP_Gestaro", kLocal_Si_NomeUT_ptp, true,
     "Gestaro's FTP user name."},
    {kFTP_Pw, "", Lettura::No, "", Takeover, "FTP_StartUP_Gestaro", kLocal_Si_Psw_ptp, false,
     "Gestaro's FTP password, only in the protected form of Windows' per-user data protection.", "", true},
    {kWEB_Connection, "", Lettura::No, "", Takeover, "WEB_StartUP_Gestaro", kLocal_GG_CONNESSIONE, true,
     "Name of Gestaro's dial-up connection."},
    {kWEB_User, "", Lettura::No, "", Takeover, "WEB_StartUP_Gestaro", kLocal_GG_ACCOUNT, true,
     "Its user name."},
    {kWEB_Pw, "", Lettura::No, "", Takeover, "WEB_StartUP_Gestaro", kLocal_GG_PSW, false,
     "Its password, only in protected form.", "", true},
    {kWEB_chkDial, "", Lettura::No, "", Takeover, "WEB_StartUP_Gestaro", "GG_CONNESSIONE, GG_ACCOUNT, GG_PSW",
     false, "`-1` when all three connection keys are set, `0` otherwise."},
};

// Rank of a row in the whole table: 0 for keys the settings load reads, 1 for hand-shake flags, 2
// for keys that load does not read. How the key is read is tested first, so an unread key ranks 2
// whoever writes it.
int posto(const ChiaveIni& chiave) {
    if (chiave.lettura == Lettura::No || chiave.lettura == Lettura::DallaFinestra) return 2;
    // Equality, not a flag test: a row written by the hand-shake alone (4) ranks 1, while one that
    // also has `Finestra` (4 + 1 = 5) stays at 0.
    return chiave.scrittori == HandShake ? 1 : 0;
}

}  // namespace

std::span<const ChiaveIni> chiaviComuni() { return kChiavi; }

std::vector<ChiaveIni> tabellaChiavi(std::span<const std::span<const ChiaveIni>> dispositivi) {
    std::vector<ChiaveIni> tabella(std::begin(kChiavi), std::end(kChiavi));
    for (const std::span<const ChiaveIni> chiavi : dispositivi) tabella.insert(tabella.end(), chiavi.begin(), chiavi.end());
    // The sort must be stable, since rows of equal rank keep their order only that way. Of the
    // common rows the first two rank 0 and the rest 2, so a device's rank 0 rows move up to right
    // behind those two.
    std::stable_sort(tabella.begin(), tabella.end(),
                     [](const ChiaveIni& a, const ChiaveIni& b) { return posto(a) < posto(b); });
    return tabella;
}

}  // namespace pontix::core

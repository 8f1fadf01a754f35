#include "core/ChiaviIni.h"

namespace pontix::core {

namespace {

constexpr unsigned kFinestraETakeover = Finestra | Takeover;

constexpr ChiaveIni kChiavi[] = {
    {"Gestaro_Directory", "", Lettura::Testo, "C:\\TARVENIX", kFinestraETakeover, "Dir_StartUP_Gestaro", "",
     false,
     "Gestaro's working folder, which holds `_Local.ini`. Every start writes it back without a "
     "trailing `\\`, and as `C:\\Tarvenix` when it is empty.",
     "Cartella di lavoro di Gestaro, che contiene _Local.ini"},
    {"Gestaro_Setting", "", Lettura::Testo, "-1", Finestra, "", "", false,
     "\"Settaggi come Gestaro\": take the device settings over from Gestaro at every start "
     "(check box state `0`/`1`; missing means true).",
     "Settaggi come Gestaro: a ogni avvio prende da _Local.ini le impostazioni delle periferiche (-1 o 1 s\xEC, 0 no)"},
    {"Display_Active", "", Lettura::Valore, "0", kFinestraETakeover, "DLY_StartUP_Gestaro",
     "Banco_DisplayNoNd", false,
     "Customer display in use. The takeover sets it for Gestaro's display codes 1, 2, 4 and 999.",
     "Display cliente in uso (-1 s\xEC, 0 no)"},
    {"Display_File", "", Lettura::Testo, "", Finestra, "", "", false,
     "The display file Gestaro writes: line 1 for the upper row, the last line for the lower row.",
     "File scritto da Gestaro con il testo del display (la prima riga in alto, l'ultima in basso)"},
    {"Display_Type", "", Lettura::Testo, "", kFinestraETakeover, "DLY_StartUP_Gestaro", "Banco_DisplayNoNd",
     false,
     "Display model: `ASEM`, `WINCOR-NIXDORF`, `KUBE-D`, `POSLINE`, `CD1-01` or `NON PRESENTE`. "
     "Gestaro's codes: 1 WINCOR-NIXDORF, 2 ASEM, 4 KUBE-D, 999 POSLINE, any other NON PRESENTE.",
     "Modello del display: ASEM, WINCOR-NIXDORF, KUBE-D, POSLINE, CD1-01 o NON PRESENTE"},
    {"Display_COM", "", Lettura::Testo, "", kFinestraETakeover, "DLY_StartUP_Gestaro", "Dis_PortaCom", true,
     "Display port number (1 for COM1); the takeover blanks it when there is no display. Blank or "
     "not a number: the display has no port, and its texts wait (\"porta del display non impostata\").",
     "Porta del display (1 per COM1); vuota o non numerica: nessun testo viene inviato"},
    {"Display_Parametri", "", Lettura::Testo, "", kFinestraETakeover, "DLY_StartUP_Gestaro", "Dis_Parametri",
     true, "Display line settings, such as `9600,N,8,1`.",
     "Parametri della linea del display, per esempio 9600,N,8,1"},
    {"Display_Delay", "", Lettura::Testo, "", Takeover, "DLY_StartUP_Gestaro", "", false,
     "Pause after each display file, in hundredths of a second; Pontix's own, kept by the takeover "
     "and written as 5 when missing.",
     "Pausa dopo ogni testo del display, in centesimi di secondo (5 se manca)"},
    {"MF_Active", "", Lettura::Valore, "0", kFinestraETakeover, "MF_StartUP_Gestaro", "MisPre", false,
     "Fiscal printer in use. The takeover sets it for Gestaro's codes 24, 91, 93 and 106.",
     "Misuratore fiscale in uso (-1 s\xEC, 0 no)"},
    {"MF_File", "", Lettura::Valore, "", kFinestraETakeover, "MF_StartUP_Gestaro", "MisPre", false,
     "The receipt file handed to the driver; for code 24 the takeover writes Gestaro's folder + "
     "`\\Casio\\CAS.txt`.",
     "File dello scontrino consegnato al driver del misuratore"},
    {"MF_File_Output", "", Lettura::Valore, "", Finestra, "", "", false,
     "The driver's answer file, which confirms a receipt.",
     "File di risposta del driver, che conferma lo scontrino"},
    {"MF_Type", "MF_type", Lettura::Valore, "", kFinestraETakeover, "MF_StartUP_Gestaro", "MisPre", false,
     "Fiscal printer type: `24 - DITRON ZIP`, `91 - RCH ONDA`, `93 - RCH NUCLEO`, `106 - RCH GLOBE` "
     "or `0 - NON PRESENTE`.",
     "Tipo di misuratore: 24 - DITRON ZIP, 91 - RCH ONDA, 93 - RCH NUCLEO, 106 - RCH GLOBE o 0 - NON PRESENTE"},
    {"MF_Prot", "", Lettura::Valore, "", kFinestraETakeover, "MF_StartUP_Gestaro", "MisPre", false,
     "Protocol of the fiscal printer software.",
     "Protocollo del programma del misuratore"},
    {"MF_COM", "", Lettura::Valore, "1", kFinestraETakeover, "MF_StartUP_Gestaro", "CommPre", true,
     "Fiscal printer port.",
     "Porta del misuratore"},
    {"MF_Parametri", "", Lettura::Valore, "9600,N,8,1", kFinestraETakeover, "MF_StartUP_Gestaro",
     "CF_SETTAGGIO", true, "Fiscal printer line settings.",
     "Parametri della linea del misuratore"},
    {"MF_Buffer", "", Lettura::Valore, "0", Finestra, "", "", false,
     "Send receipts through the FPMate buffer (check box state `0`/`1`).",
     "Scontrini tramite il buffer FPMate (1 s\xEC, 0 no)"},
    {"MF_Ritardo", "", Lettura::Valore, "50", kFinestraETakeover, "MF_StartUP_Gestaro", "Delay", true,
     "Pause between the checks for the driver's answer, in hundredths of a second (at most 102 "
     "checks a receipt). A value that is no number, or past -32768..32767, counts as 50; 0 or less "
     "means no pause, which leaves the driver no time to answer. Both are told in the log and the "
     "tray at start-up and after a save.",
     "Pausa tra i controlli della risposta del driver, in centesimi di secondo (al pi\xF9 102 controlli per scontrino; "
     "un valore non valido vale 50)"},
    {"MF_ChkLog", "", Lettura::Valore, "0", AMano, "", "", false,
     "Write the fiscal printer log `c:\\Pontix\\MF.log` (`-1`/`0`); shown, never saved, by the window.",
     "Registro del misuratore in c:\\Pontix\\MF.log (-1 s\xEC, 0 no); si cambia solo qui, la finestra lo mostra"},
    {"MF_Driver", "", Lettura::Valore, "", Takeover, "MF_StartUP_Gestaro", "MF_FILE_DRIVER", true,
     "The RCH driver program started for each receipt; blank for the resident driver (code 24). "
     "Missing in Gestaro: the driver's usual path under `C:\\Programmi`.",
     "Programma del driver RCH avviato per ogni scontrino; vuoto per il driver residente (codice 24)"},
    {"RF_Active", "", Lettura::Valore, "0", Finestra, "", "", false,
     "Receipt printer in use; saved as off when `RF_File` is blank.",
     "Stampante ricevute in uso (-1 s\xEC, 0 no)"},
    {"RF_Stampante", "", Lettura::Valore, "", Finestra, "", "", false,
     "The installed printer that prints receipts, by its name.",
     "Nome della stampante di Windows che stampa le ricevute"},
    {"RF_Seriale", "", Lettura::Valore, "", Finestra, "", "", false,
     "Receipt printer port: a port number, or a port name such as `Ne01`.",
     "Porta della stampante ricevute: un numero, o un nome di porta come Ne01"},
    {"RF_File", "", Lettura::Valore, "", Finestra, "", "", false,
     "The receipt file whose appearance starts a print.",
     "File delle ricevute: quando compare, viene stampato"},
    {"RF_Righe", "", Lettura::Valore, "", Finestra, "", "", false,
     "Lines printable on one slip form (Epson TM-U295 only).",
     "Righe stampabili su un modulo (solo Epson TM-U295)"},
    {"CORT_Active", "Cort_Active", Lettura::Valore, "0", Finestra, "", "", false,
     "Pre-bill (courtesy) printer in use; saved as off with `NON PRESENTE`.",
     "Stampante di preconto in uso (-1 s\xEC, 0 no)"},
    {"CORT_Printer", "Cort_Printer", Lettura::Valore, "NON PRESENTE", kFinestraETakeover,
     "Cort_StartUP_Gestaro", "BANCO_DS_STAMPANTE", false,
     "Pre-bill printer: `OLIVETTI PRT100 NonFiscale` (Gestaro's code 28), `SAMSUNG` (66), `DPT-282`, "
     "`UNIPOS TARVENIX` or `NON PRESENTE` (other codes); codes 108 and 111 keep it.",
     "Stampante di preconto: OLIVETTI PRT100 NonFiscale, SAMSUNG, DPT-282, UNIPOS TARVENIX o NON PRESENTE"},
    {"CORT_COM", "Cort_Com", Lettura::Valore, "", kFinestraETakeover, "Cort_StartUP_Gestaro",
     "BANCO_DS_STAMPANTE_C", true, "Pre-bill printer port: a port number, or a port name.",
     "Porta della stampante di preconto: un numero, o un nome di porta"},
    {"CORT_Sett", "Cort_Sett", Lettura::Valore, "9600,N,8,1", Takeover, "Cort_StartUP_Gestaro",
     "BANCO_DS_STAMPANTE_P", true,
     "Line settings of a serial pre-bill printer (`DPT-282`), taken when Gestaro names a port.",
     "Parametri della linea di una stampante di preconto seriale (DPT-282)"},
    {"CORT_File", "Cort_File", Lettura::Valore, "", kFinestraETakeover, "Cort_StartUP_Gestaro",
     "BANCO_DS_STAMPANTE", false,
     "Logo bitmap printed on pre-bills; for code 66 kept, `c:\\Tarvenix\\LogoCassa.bmp` when missing.",
     "Logo (bitmap) stampato sui preconti"},
    {"CORT_Logo", "Cort_Logo", Lettura::Valore, "0", kFinestraETakeover, "Cort_StartUP_Gestaro",
     "BANCO_DS_STAMPANTE", false, "Print the logo (check box state `0`/`1`).",
     "Stampa il logo sui preconti (1 s\xEC, 0 no)"},
    {"MF_Vuoto", "", Lettura::Valore, "-1", HandShake, "", "", false,
     "Hand-shake flag: Gestaro writes `0` to hold the fiscal transfers; Pontix writes `-1` at start-up "
     "and after each transfer. Read at every tick."},
    {"RF_Vuoto", "", Lettura::Valore, "-1", HandShake, "", "", false,
     "Hand-shake flag of the receipt printer; Pontix writes `-1` at start-up."},
    {"Cort_Vuoto", "", Lettura::Valore, "-1", HandShake, "", "", false,
     "Hand-shake flag: Gestaro writes `0` to hold the pre-bill transfers; Pontix writes `-1` at "
     "start-up and after each transfer. Read at every tick."},
    {kChiaveFinestraStorico, "", Lettura::DallaFinestra, "", FinestraStorico, "", "", false,
     "The size the \"Ultimi lavori\" window was left at: the width and height of its inside at 100 % "
     "scaling, then `,1` when it was maximised (`760,400,1`). A value it cannot use gives its first size."},
    {"RunTimeGestaro", "", Lettura::No, "", Takeover, "Dir_StartUP_Gestaro", "RT_Access", true,
     "The database runtime that runs Gestaro (written at every start); default "
     "`C:\\Programmi\\Access 97 Runtime\\msaccess.exe`."},
    {"FTP_Indirizzo", "", Lettura::No, "", Takeover, "FTP_StartUP_Gestaro", "Si_FTP_ptp", true,
     "Gestaro's FTP server address."},
    {"FTP_User", "", Lettura::No, "", Takeover, "FTP_StartUP_Gestaro", "Si_NomeUT_ptp", true,
     "Gestaro's FTP user name."},
    {"FTP_Pw", "", Lettura::No, "", Takeover, "FTP_StartUP_Gestaro", "Si_Psw_ptp", false,
     "Gestaro's FTP password, only in the protected form of Windows' per-user data protection."},
    {"WEB_Connection", "", Lettura::No, "", Takeover, "WEB_StartUP_Gestaro", "GG_CONNESSIONE", true,
     "Name of Gestaro's dial-up connection."},
    {"WEB_User", "", Lettura::No, "", Takeover, "WEB_StartUP_Gestaro", "GG_ACCOUNT", true,
     "Its user name."},
    {"WEB_Pw", "", Lettura::No, "", Takeover, "WEB_StartUP_Gestaro", "GG_PSW", false,
     "Its password, only in protected form."},
    {"WEB_chkDial", "", Lettura::No, "", Takeover, "WEB_StartUP_Gestaro", "GG_CONNESSIONE, GG_ACCOUNT, GG_PSW",
     false, "`-1` when all three connection keys are set, `0` otherwise."},
};

}  // namespace

std::span<const ChiaveIni> chiaviIni() { return kChiavi; }

}  // namespace pontix::core

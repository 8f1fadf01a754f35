/*
 * Holds the customer display's settings as constant rows, one a key, and hands them out as a
 * read-only view. A row ties the key to how it is read, its default, where it can be set, the
 * `_Local.ini` key the takeover draws on, and its English and Italian descriptions. Nothing here
 * reads or writes a setting.
 */
#include "display/ChiaviDisplay.h"

namespace pontix::display {

namespace {

using core::Finestra;
using core::Lettura;
using core::Takeover;
using core::kFinestraETakeover;

// Rows are filled by position, and neighbouring string pieces join into one text, so the comma
// between the two descriptions is what keeps them apart. `Display_Active` and `Display_Type` share
// `Banco_DisplayNoNd`: code 2 means in use and ASEM, code 3 NON PRESENTE. The escape `\xEC` ends
// at the comma; a hex digit right after it would be read into it.
constexpr core::ChiaveIni kChiavi[] = {
    {kDisplay_Active, "", Lettura::Valore, "0", kFinestraETakeover, "DLY_StartUP_Gestaro",
     kLocal_Banco_DisplayNoNd, false,
     "Customer display in use. The takeover sets it for Gestaro's display codes 1, 2, 4 and 999.",
     "Display cliente in uso (-1 s\xEC, 0 no)"},
    {kDisplay_File, "", Lettura::Testo, "", Finestra, "", "", false,
     "The display file Gestaro writes: line 1 for the upper row, the last line for the lower row.",
     "File scritto da Gestaro con il testo del display (la prima riga in alto, l'ultima in basso)"},
    {kDisplay_Type, "", Lettura::Testo, "", kFinestraETakeover, "DLY_StartUP_Gestaro", kLocal_Banco_DisplayNoNd,
     false,
     "Display model: `ASEM`, `WINCOR-NIXDORF`, `KUBE-D`, `POSLINE`, `CD1-01` or `NON PRESENTE`. "
     "Gestaro's codes: 1 WINCOR-NIXDORF, 2 ASEM, 4 KUBE-D, 999 POSLINE, any other NON PRESENTE.",
     "Modello del display: ASEM, WINCOR-NIXDORF, KUBE-D, POSLINE, CD1-01 o NON PRESENTE"},
    {kDisplay_COM, "", Lettura::Testo, "", kFinestraETakeover, "DLY_StartUP_Gestaro", kLocal_Dis_PortaCom, true,
     "Display port number (1 for COM1); the takeover blanks it when there is no display. Blank or "
     "not a number: the display has no port, and its texts wait (\"porta del display non impostata\").",
     "Porta del display (1 per COM1); vuota o non numerica: nessun testo viene inviato"},
    {kDisplay_Parametri, "", Lettura::Testo, "", kFinestraETakeover, "DLY_StartUP_Gestaro", kLocal_Dis_Parametri,
     true, "Display line settings, such as `9600,N,8,1`.",
     "Parametri della linea del display, per esempio 9600,N,8,1"},
    {kDisplay_Delay, "", Lettura::Testo, "", Takeover, "DLY_StartUP_Gestaro", "", false,
     "Pause after each display file, in hundredths of a second; Pontix's own, kept by the takeover "
     "and written as 5 when missing.",
     "Pausa dopo ogni testo del display, in centesimi di secondo (5 se manca)"},
};

}  // namespace

// The view points into the static table, so it stays valid for the whole run, and its length
// follows the rows.
std::span<const core::ChiaveIni> chiaviDisplay() { return kChiavi; }

}  // namespace pontix::display

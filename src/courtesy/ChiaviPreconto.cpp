/*
 * Holds the table that describes the pre-bill printer's INI keys, one row per key, and hands it
 * out as a read-only view.
 */
#include "courtesy/ChiaviPreconto.h"

namespace pontix::courtesy {

namespace {

using core::Finestra;
using core::Lettura;
using core::Takeover;
using core::kFinestraETakeover;

// Apart from the flag, each row gives two spellings of its key, differing only in case: the first
// from the plain constant, the second the one the load uses. Rows that take part in the takeover
// also name its routine and the "_Local.ini" key they depend on; the row set from the window alone
// leaves both empty. The flag's row is built by chiaveFlag from one spelling and its description.
constexpr core::ChiaveIni kChiavi[] = {
    {kCort_Active, kCort_ActiveLetta, Lettura::Valore, "0", Finestra, "", "", false,
     "Pre-bill (courtesy) printer in use; saved as off with `NON PRESENTE`.",
     "Stampante di preconto in uso (-1 s\xEC, 0 no)"},
    {kCort_Printer, kCort_PrinterLetta, Lettura::Valore, "NON PRESENTE", kFinestraETakeover,
     "Cort_StartUP_Gestaro", kLocal_BANCO_DS_STAMPANTE, false,
     "Pre-bill printer: `OLIVETTI PRT100 NonFiscale` (Gestaro's code 28), `SAMSUNG` (66), `DPT-282`, "
     "`UNIPOS TARVENIX` or `NON PRESENTE` (other codes); codes 108 and 111 keep it.",
     "Stampante di preconto: OLIVETTI PRT100 NonFiscale, SAMSUNG, DPT-282, UNIPOS TARVENIX o NON PRESENTE"},
    {kCort_COM, kCort_COMLetta, Lettura::Valore, "", kFinestraETakeover, "Cort_StartUP_Gestaro",
     kLocal_BANCO_DS_STAMPANTE_C, true, "Pre-bill printer port: a port number, or a port name.",
     "Porta della stampante di preconto: un numero, o un nome di porta"},
    {kCort_Sett, kCort_SettLetta, Lettura::Valore, "9600,N,8,1", Takeover, "Cort_StartUP_Gestaro",
     kLocal_BANCO_DS_STAMPANTE_P, true,
     "Line settings of a serial pre-bill printer (`DPT-282`), taken when Gestaro names a port.",
     "Parametri della linea di una stampante di preconto seriale (DPT-282)"},
    {kCort_File, kCort_FileLetta, Lettura::Valore, "", kFinestraETakeover, "Cort_StartUP_Gestaro",
     kLocal_BANCO_DS_STAMPANTE, false,
     "Logo bitmap printed on pre-bills; for code 66 kept, `c:\\Tarvenix\\LogoCassa.bmp` when missing.",
     "Logo (bitmap) stampato sui preconti"},
    {kCort_Logo, kCort_LogoLetta, Lettura::Valore, "0", kFinestraETakeover, "Cort_StartUP_Gestaro",
     kLocal_BANCO_DS_STAMPANTE, false, "Print the logo (check box state `0`/`1`).",
     "Stampa il logo sui preconti (1 s\xEC, 0 no)"},
    core::chiaveFlag(kCort_Vuoto,
                     "Hand-shake flag: Gestaro writes `0` to hold the pre-bill transfers; Pontix writes `-1` at "
                     "start-up and after each transfer. Read at every tick."),
};

}  // namespace

// The view points into a constant array that lasts as long as the program, so callers may keep it.
// Its length comes from the array, so a new row needs no count changed.
std::span<const core::ChiaveIni> chiaviPreconto() { return kChiavi; }

}  // namespace pontix::courtesy

/*
 * Holds the fiscal printer's rows of the key table as constant data, handed out through one
 * function; no INI file is read or written here. A row ties a key to its default, to who may write
 * it, to the Gestaro key the takeover draws on and to its descriptions in English and Italian. The
 * key names come from the header, so code that uses the same constants cannot drift from the
 * table.
 */
#include "fiscal/ChiaviMisuratore.h"

namespace pontix::fiscal {

namespace {

using core::AMano;
using core::Finestra;
using core::Lettura;
using core::Takeover;
using core::kFinestraETakeover;

// Values go by position, and neighbouring literals join into one description, so a lost comma
// merges two columns. Rows the takeover does not write, such as MF_Buffer, leave its routine and
// Gestaro key empty. MF_Type also carries the spelling the load reads. The "50" of MF_Ritardo
// repeats kMF_RitardoPredefinito and must change with it: 102 checks at 50 hundredths make 51
// seconds of pauses. Accented letters are single-byte escapes such as "\xEC"; a hexadecimal digit
// right after one would be read as part of it, so such text needs a separate literal.
constexpr core::ChiaveIni kChiavi[] = {
    {kMF_Active, "", Lettura::Valore, "0", kFinestraETakeover, "MF_StartUP_Gestaro", kLocal_MisPre, false,
     "Fiscal printer in use. The takeover sets it for Gestaro's codes 24, 91, 93 and 106.",
     "Misuratore fiscale in uso (-1 s\xEC, 0 no)"},
    {kMF_File, "", Lettura::Valore, "", kFinestraETakeover, "MF_StartUP_Gestaro", kLocal_MisPre, false,
     "The receipt file handed to the driver; for code 24 the takeover writes Gestaro's folder + "
     "`\\Casio\\CAS.txt`.",
     "File dello scontrino consegnato al driver del misuratore"},
    {kMF_File_Output, "", Lettura::Valore, "", Finestra, "", "", false,
     "The driver's answer file, which confirms a receipt.",
     "File di risposta del driver, che conferma lo scontrino"},
    {kMF_Type, kMF_TypeLetta, Lettura::Valore, "", kFinestraETakeover, "MF_StartUP_Gestaro", kLocal_MisPre, false,
     "Fiscal printer type: `24 - DITRON ZIP`, `91 - RCH ONDA`, `93 - RCH NUCLEO`, `106 - RCH GLOBE` "
     "or `0 - NON PRESENTE`.",
     "Tipo di misuratore: 24 - DITRON ZIP, 91 - RCH ONDA, 93 - RCH NUCLEO, 106 - RCH GLOBE o 0 - NON PRESENTE"},
    {kMF_Prot, "", Lettura::Valore, "", kFinestraETakeover, "MF_StartUP_Gestaro", kLocal_MisPre, false,
     "Protocol of the fiscal printer software.",
     "Protocollo del programma del misuratore"},
    {kMF_COM, "", Lettura::Valore, "1", kFinestraETakeover, "MF_StartUP_Gestaro", kLocal_CommPre, true,
     "Fiscal printer port.",
     "Porta del misuratore"},
    {kMF_Parametri, "", Lettura::Valore, "9600,N,8,1", kFinestraETakeover, "MF_StartUP_Gestaro",
     kLocal_CF_SETTAGGIO, true, "Fiscal printer line settings.",
     "Parametri della linea del misuratore"},
    {kMF_Buffer, "", Lettura::Valore, "0", Finestra, "", "", false,
     "Send receipts through the FPMate buffer (check box state `0`/`1`).",
     "Scontrini tramite il buffer FPMate (1 s\xEC, 0 no)"},
    {kMF_Ritardo, "", Lettura::Valore, "50", kFinestraETakeover, "MF_StartUP_Gestaro", kLocal_Delay, true,
     "Pause between the checks for the driver's answer, in hundredths of a second (at most 102 "
     "checks a receipt). A value that is no number, or past -32768..32767, counts as 50; 0 or less "
     "means no pause, which leaves the driver no time to answer. Both are told in the log and the "
     "tray at start-up and after a save.",
     "Pausa tra i controlli della risposta del driver, in centesimi di secondo (al pi\xF9 102 controlli per scontrino; "
     "un valore non valido vale 50)"},
    {kMF_ChkLog, "", Lettura::Valore, "0", AMano, "", "", false,
     "Write the fiscal printer log `c:\\Pontix\\MF.log` (`-1`/`0`); shown, never saved, by the window.",
     "Registro del misuratore in c:\\Pontix\\MF.log (-1 s\xEC, 0 no); si cambia solo qui, la finestra lo mostra"},
    {kMF_Driver, "", Lettura::Valore, "", Takeover, "MF_StartUP_Gestaro", kLocal_MF_FILE_DRIVER, true,
     "The RCH driver program started for each receipt; blank for the resident driver (code 24). "
     "Missing in Gestaro: the driver's usual path under `C:\\Programmi`.",
     "Programma del driver RCH avviato per ogni scontrino; vuoto per il driver residente (codice 24)"},
    core::chiaveFlag(kMF_Vuoto,
                     "Hand-shake flag: Gestaro writes `0` to hold the fiscal transfers; Pontix writes `-1` at "
                     "start-up and after each transfer. Read at every tick."),
};

}  // namespace

// The span refers to the static array without copying it, so it stays valid for the whole run, and
// its length follows the rows above.
std::span<const core::ChiaveIni> chiaviMisuratore() { return kChiavi; }

}  // namespace pontix::fiscal

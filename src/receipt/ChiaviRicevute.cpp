/*
 * Holds the receipt printer's rows of the INI key table and hands them out as a read-only view.
 * The names come from the constants of the header, so a key is spelled the same here and wherever
 * else it is used.
 */
#include "receipt/ChiaviRicevute.h"

namespace pontix::receipt {

namespace {

using core::Finestra;
using core::Lettura;

// The values of a row go by position, so a value left out or swapped would land in another column.
// RF_Vuoto is built by chiaveFlag instead.
constexpr core::ChiaveIni kChiavi[] = {
    {kRF_Active, "", Lettura::Valore, "0", Finestra, "", "", false,
     "Receipt printer in use; saved as off when `RF_File` is blank.",
     "Stampante ricevute in uso (-1 s\xEC, 0 no)"},
    {kRF_Stampante, "", Lettura::Valore, "", Finestra, "", "", false,
     "The installed printer that prints receipts, by its name.",
     "Nome della stampante di Windows che stampa le ricevute"},
    {kRF_Seriale, "", Lettura::Valore, "", Finestra, "", "", false,
     "Receipt printer port: a port number, or a port name such as `Ne01`.",
     "Porta della stampante ricevute: un numero, o un nome di porta come Ne01"},
    {kRF_File, "", Lettura::Valore, "", Finestra, "", "", false,
     "The receipt file whose appearance starts a print.",
     "File delle ricevute: quando compare, viene stampato"},
    {kRF_Righe, "", Lettura::Valore, "", Finestra, "", "", false,
     "Lines printable on one slip form (Epson TM-U295 only).",
     "Righe stampabili su un modulo (solo Epson TM-U295)"},
    core::chiaveFlag(kRF_Vuoto, "Hand-shake flag of the receipt printer; Pontix writes `-1` at start-up."),
};

}  // namespace

// The span copies nothing; it stays valid because the array lives as long as the program.
std::span<const core::ChiaveIni> chiaviRicevute() { return kChiavi; }

}  // namespace pontix::receipt

#pragma once
// The receipt printer's settings group and its two tool windows, below their windows: the
// printer list of the settings group, the TM-U295 test print and the list of printers and ports.
#include <string>
#include <vector>

#include "core/Context.h"
#include "receipt/ConfigurazioneRicevute.h"

namespace pontix::receipt {

// The ruler of the test print: the character in every tenth column is a 0.
inline constexpr const char* kRighello = "A234567890123456789012345678901234567890123456789012345678901234567890";

// `RF_Printer` gets the installed printers, in the system's order.
void RF_StartUP_Valori(core::Context& ctx);

// The text of the printer list window: three lines for every installed printer.
std::string elencoPorteStampanti(core::Context& ctx);

class ReceiptSettings {
public:
    ReceiptSettings(core::Context& context, ConfigurazioneRicevute& cfg) : ctx_(context), cfg_(cfg) {}

    // The receipt printer's part of `CaricaConfigurazione` and `SalvaConfigurazione`.
    void carica(std::vector<std::string>& avvisi);
    void salva();

    // The "Stampa TEST" button of the TM-U295 test window, with the texts of its two boxes.
    void cmdTest_Click(const std::string& testRow, const std::string& testChar);

private:
    bool impostataTMU295();
    void stampaTest(double righe, int colonne);

    core::Context& ctx_;
    ConfigurazioneRicevute& cfg_;
};

// The test print's lines for a row count and a ruler width: the ruler, then "R02", "R03" ...
std::string rigaDelTest(int riga, int colonne);

}  // namespace pontix::receipt

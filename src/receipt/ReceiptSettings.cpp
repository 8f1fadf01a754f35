/*
 * Loads and saves the receipt printer's settings and runs the TM-U295 test print. Loading fills
 * the shared configuration from the stored keys, then the form from the configuration; saving goes
 * from the form straight to the keys, so the configuration follows only at the next load. The test
 * print checks the loaded configuration, then the two typed counts, then that the printers are
 * free, and only after that selects a printer and sends it lines.
 */
#include "receipt/ReceiptSettings.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "core/Impostazioni.h"
#include "receipt/ChiaviRicevute.h"
#include "receipt/ConsegnaRicevute.h"
#include "receipt/ModuloRicevute.h"

namespace pontix::receipt {

namespace {

constexpr const char* kParametriErrati =
    "Nella schermata principale non sono stati impostati correttamtente\r\n"
    "i parametri relativi alla Epson TM-U295.";
constexpr const char* kNumeriMancanti = "Impostare numero righe e numero colonne.";
constexpr const char* kEsitoTest =
    "Al termine della stampa\r\n"
    "Controllare il numero delle righe stampate\r\n"
    "e dei caratteri per riga\r\n"
    "e utilizzare le informazioni acquisite per impostare i valori in Pontix e Gestaro";
constexpr const char* kTitoloEsito = "Risultato TEST";

constexpr std::int64_t kUnita = 10000;  // numbers are held in ten-thousandths
constexpr int kLunghezzaRighello = 70;

// The column count: the nearest whole number, a half to the even one; nothing below 0, which
// gives no ruler at all. A count beyond 16 bits is the whole ruler like any count above 70.
std::optional<int> colonneDa(std::int64_t decimillesimi) {
    // Tested before rounding: -0.4, held as -4000, would round to 0 and pass as a count.
    if (decimillesimi < 0) return std::nullopt;
    const auto rounded = core::roundToInt16(decimillesimi);
    if (!rounded) return kLunghezzaRighello;
    if (*rounded < 0) return std::nullopt;
    return *rounded;
}

}  // namespace

// Adds to what the list already holds, without emptying it first, so a second call on the same
// form would list the printers twice.
void RF_StartUP_Valori(core::Context& ctx) {
    for (const platform::InstalledPrinter& printer : ctx.services.printer.installedPrinters())
        ctx.form.addEntry(campi::RF_Printer, printer.DeviceName);
}

std::string rigaDelTest(int riga, int colonne) {
    // `substr` stops at the ruler's end, so a width above 70 gives the whole ruler and 0 an empty
    // line. The width must not be negative, since the cast would turn it into a huge one;
    // `colonneDa` sees to that.
    if (riga == 1) return std::string(std::string_view(kRighello).substr(0, static_cast<std::size_t>(colonne)));
    char numero[16];
    // Two digits at least: row 2 is "R02", row 100 is "R100". The longest int still fits the 16
    // characters.
    std::snprintf(numero, sizeof numero, "R%02d", riga);
    return numero;
}

void ReceiptSettings::cmdTest_Click(const std::string& testRow, const std::string& testChar) {
    platform::Messages& messages = ctx_.services.messages;
    // Looks at the configuration as last loaded, so a printer or port changed in the form but not
    // yet saved does not count.
    if (!impostataTMU295()) {
        messages.show(kParametriErrati, platform::MessageButtons::Ok);
        return;
    }
    const auto righe = core::parseNumber(testRow, ctx_.numbers());
    const auto caratteri = core::parseNumber(testChar, ctx_.numbers());
    const auto colonne = caratteri ? colonneDa(*caratteri) : std::nullopt;
    if (!righe || !colonne) {
        messages.show(kNumeriMancanti, platform::MessageButtons::Ok);
        return;
    }
    // A device printing a long job gives turns between its pages: the test print does not come
    // between them.
    if (!ctx_.stampanti.libere()) {
        messages.show("Errore: stampa in corso (" + ctx_.stampanti.chi() + "), riprovare al termine",
                      platform::MessageButtons::Ok);
        return;
    }
    // Comes after the check that the printers are free, because it changes the printer object that
    // receipt jobs use too.
    SelezionaStampante(ctx_.services.printer, cfg_.RF_Stampante);
    stampaTest(static_cast<double>(*righe) / kUnita, *colonne);
}

// A test print the printer refused is reported as such, not as a print to be checked.
void ReceiptSettings::stampaTest(double righe, int colonne) {
    platform::Printing& printer = ctx_.services.printer;
    bool stampato = true;
    // The count may have a fraction: 4.5 prints rows 1 to 4. The first refused line ends the loop,
    // and the job is then dropped rather than ended.
    for (int riga = 1; stampato && riga <= righe; ++riga) stampato = printer.printLine(rigaDelTest(riga, colonne));
    if (stampato) stampato = printer.endJob();
    if (!stampato) {
        printer.dropJob();  // no later output continues it
        ctx_.services.messages.show("Errore: la stampante \"" + printer.currentDeviceName() +
                                        "\" non ha accettato la stampa",
                                    platform::MessageButtons::Ok);
        return;
    }
    ctx_.services.messages.showCaptioned(kEsitoTest, kTitoloEsito, platform::MessageButtons::Ok);
}

// Only the TM-U295 prints slips, on a port with a number, as the receipt printer's look requires.
bool ReceiptSettings::impostataTMU295() {
    return cfg_.RF_Stampante == kStampanteTMU295 && portaNumerata(cfg_.RF_Seriale, ctx_.numbers());
}

std::string elencoPorteStampanti(core::Context& ctx) {
    std::string elenco;
    for (const platform::InstalledPrinter& printer : ctx.services.printer.installedPrinters()) {
        elenco += "Port    > " + printer.Port + "\r\n";
        elenco += "Printer > " + printer.DeviceName + "\r\n";
        elenco += "-------------------------------------\r\n";
    }
    return elenco;
}

void ReceiptSettings::carica(std::vector<std::string>&) {
    ConfigurazioneRicevute& cfg = cfg_;
    core::SettingsForm& form = ctx_.form;
    core::KeyReader read(ctx_);
    read.truth(kRF_Active, cfg.RF_Active);
    cfg.RF_Stampante = read.valueText(kRF_Stampante);
    cfg.RF_Seriale = read.value(kRF_Seriale, core::Valore::testo(""));
    cfg.RF_File = read.valueText(kRF_File);
    // Read with an empty text as its default, like the port above; the form below shows the values
    // as they were understood, not as they were stored.
    read.integer(kRF_Righe, core::Valore::testo(""), cfg.RF_Righe);

    form.setChecked(campi::RF_Active, cfg.RF_Active);
    form.setText(campi::RF_Printer, cfg.RF_Stampante);
    form.setText(campi::RF_COM, cfg.RF_Seriale.toText(read.numbers()));
    form.setText(campi::RF_File, cfg.RF_File);
    form.setText(campi::RF_Righe, std::to_string(cfg.RF_Righe));
}

void ReceiptSettings::salva() {
    const core::SettingsForm& form = ctx_.form;
    core::KeyWriter write(ctx_);
    // The printer is stored as on only when a file is named: a ticked box with a blank file name
    // is saved as off.
    write.truth(kRF_Active, form.checked(campi::RF_Active) && !core::trimBlanks(form.text(campi::RF_File)).empty());
    write.textOf(kRF_Stampante, campi::RF_Printer);
    write.textOf(kRF_Seriale, campi::RF_COM);
    write.textOf(kRF_File, campi::RF_File);
    write.textOf(kRF_Righe, campi::RF_Righe);
}

}  // namespace pontix::receipt

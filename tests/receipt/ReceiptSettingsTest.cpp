// The receipt printer's list at start-up, the TM-U295 test print and the printer list text.
#include "receipt/ReceiptSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "receipt/ConsegnaRicevute.h"
#include "receipt/ModuloRicevute.h"
#include "support/World.h"

namespace pontix::receipt {
namespace {

using testing::World;

// The tests compare these messages whole, so wording and line breaks must match the program's
// character for character.
const std::string kEsito =
    "Al termine della stampa\r\nControllare il numero delle righe stampate\r\ne dei caratteri per riga\r\n"
    "e utilizzare le informazioni acquisite per impostare i valori in Pontix e Gestaro";
const std::string kParametri =
    "Nella schermata principale non sono stati impostati correttamtente\r\ni parametri relativi alla Epson TM-U295.";

// A program with two printers installed, where the settings name the TM-U295 on port 3 but another
// printer is current. A test print therefore has to change the current printer itself.
class Impostazioni : public ::testing::Test {
public:
    Impostazioni() {
        w.printer.printers = {{"Microsoft Print to PDF", "PORTPROMPT:"}, {kStampanteTMU295, "COM3:"}};
        w.printer.current = "Microsoft Print to PDF";
        w.cfgRicevute().RF_Stampante = kStampanteTMU295;
        w.cfgRicevute().RF_Seriale = core::Valore::testo("3");
    }
    // The printed texts alone, without their "print " prefix; settings and job ends are left out.
    std::vector<std::string> prints() const {
        std::vector<std::string> lines;
        for (const std::string& line : w.printer.transcript)
            if (line.rfind("print ", 0) == 0) lines.push_back(line.substr(6));
        return lines;
    }

    // The world must be declared before the settings, which are built from it. They are built
    // before the constructor's body fills in the configuration, so the tests rely on them seeing
    // values assigned later.
    World w;
    ReceiptSettings settings{w.context, w.cfgRicevute()};
};

TEST_F(Impostazioni, TheReceiptPrinterBoxListsTheInstalledPrintersInSystemOrder) {
    RF_StartUP_Valori(w.context);
    EXPECT_EQ(w.form().entries(receipt::campi::RF_Printer),
              (std::vector<std::string>{"Microsoft Print to PDF", kStampanteTMU295}));
    // The box takes a listed name and refuses one that is not installed.
    EXPECT_TRUE(w.form().setText(receipt::campi::RF_Printer, kStampanteTMU295));
    EXPECT_FALSE(w.form().setText(receipt::campi::RF_Printer, "EPSON TM-L90 Receipt"));
}

TEST_F(Impostazioni, ThePrinterListHoldsThreeLinesForEveryPrinter) {
    EXPECT_EQ(elencoPorteStampanti(w.context),
              "Port    > PORTPROMPT:\r\nPrinter > Microsoft Print to PDF\r\n-------------------------------------\r\n"
              "Port    > COM3:\r\nPrinter > EPSON TM-U295 Slip\r\n-------------------------------------\r\n");
    // With no printers the text is empty, without even a rule line.
    w.printer.printers.clear();
    EXPECT_EQ(elencoPorteStampanti(w.context), "");
}

TEST(Righello, IsSeventyCharactersWithADigitZeroInEveryTenthColumn) {
    const std::string ruler = kRighello;
    ASSERT_EQ(ruler.size(), 70u);
    EXPECT_EQ(ruler[0], 'A');
    // Columns count from 1, so column 10 is at index 9.
    for (std::size_t column = 10; column <= 70; column += 10) EXPECT_EQ(ruler[column - 1], '0') << column;
}

// The two counts as typed into the window, with a decimal comma, and the lines they should print.
// An empty list means that no job is printed at all.
struct CasoTest {
    const char* righe;
    const char* colonne;
    std::vector<std::string> stampate;
};

void PrintTo(const CasoTest& c, std::ostream* out) { *out << c.righe << " rows, " << c.colonne << " columns"; }

// The ruler is the first row, so numbering starts at R02: `fino` 3 gives the ruler, R02 and R03,
// and 1 gives the ruler alone.
std::vector<std::string> conRighe(std::string righello, int fino) {
    std::vector<std::string> all{std::move(righello)};
    for (int r = 2; r <= fino; ++r) all.push_back((r < 10 ? "R0" : "R") + std::to_string(r));
    return all;
}

class StampaTest : public Impostazioni, public ::testing::WithParamInterface<CasoTest> {};

TEST_P(StampaTest, PrintsTheRulerAndTheNumberedRowsThenSaysWhatToCheck) {
    settings.cmdTest_Click(GetParam().righe, GetParam().colonne);
    EXPECT_EQ(w.printer.current, kStampanteTMU295);
    // The ruler is cut to the column count and printed whole from 70 columns up. Zero columns
    // still print one empty line, and 3,5 rows print three.
    EXPECT_EQ(prints(), GetParam().stampate);
    // Zero or negative rows print nothing and end no job, yet the message checked below is still
    // shown.
    EXPECT_EQ(w.printer.jobsEnded, GetParam().stampate.empty() ? 0 : 1);
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, kEsito);
    EXPECT_EQ(w.messages.shown[0].caption, "Risultato TEST");
    for (const std::string& line : w.printer.transcript) {
        EXPECT_NE(line.rfind("font", 0), 0u) << "the test print sets no font";
        EXPECT_NE(line.rfind("size", 0), 0u);
    }
}

// A std::string, so that the cases below can cut it with substr.
const std::string kRuler = kRighello;

// Halves of the column count go to the even neighbour; the row count need not be whole.
INSTANTIATE_TEST_SUITE_P(
    Casi, StampaTest,
    ::testing::Values(CasoTest{"41", "42", conRighe(kRuler.substr(0, 42), 41)},
                      CasoTest{"1", "80", {kRuler}}, CasoTest{"1", "70", {kRuler}}, CasoTest{"1", "0", {""}},
                      CasoTest{"0", "42", {}}, CasoTest{"-3", "42", {}}, CasoTest{"3,5", "10", conRighe(kRuler.substr(0, 10), 3)},
                      CasoTest{"1", "2,5", {"A2"}}, CasoTest{"1", "3,5", {"A234"}}, CasoTest{"1", "0,5", {""}},
                      CasoTest{"1", "99999", {kRuler}},
                      CasoTest{"100", "1", conRighe("A", 100)}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(Impostazioni, RowNumbersHaveAtLeastTwoDigits) {
    // Row 1 is not among these, as the ruler takes its place.
    for (const auto& [riga, testo] : std::vector<std::pair<int, std::string>>{
             {2, "R02"}, {9, "R09"}, {10, "R10"}, {99, "R99"}, {100, "R100"}, {1000, "R1000"}})
        EXPECT_EQ(rigaDelTest(riga, 42), testo);
}

TEST_F(Impostazioni, TheTestPrintRefusesSettingsThatAreNotTheTMU295s) {
    struct Caso {
        const char* stampante;
        core::Valore porta;
    };
    // The printer's name must match in full: "EPSON TM-U295" without "Slip" is refused. The
    // remaining cases keep the right name and vary only the port.
    for (const Caso& c : {Caso{kStampanteTML90, core::Valore::testo("3")}, Caso{"EPSON TM-U295", core::Valore::testo("3")},
                          Caso{kStampanteTMU295, core::Valore::testo("0")}, Caso{kStampanteTMU295, core::Valore::testo("")},
                          Caso{kStampanteTMU295, core::Valore::testo("Ne01")},
                          Caso{kStampanteTMU295, core::Valore::intero(true)},
                          Caso{kStampanteTMU295, core::Valore::numero(-10000)}}) {
        w.cfgRicevute().RF_Stampante = c.stampante;
        w.cfgRicevute().RF_Seriale = c.porta;
        // All cases share one world, so the messages are cleared each time to keep the count at
        // one.
        w.messages.shown.clear();
        settings.cmdTest_Click("41", "42");
        ASSERT_EQ(w.messages.shown.size(), 1u) << c.stampante;
        EXPECT_EQ(w.messages.shown[0].text, kParametri) << c.stampante << " " << c.porta.rawText();
        EXPECT_EQ(w.messages.shown[0].caption, testing::RecordingMessages::kProgramTitle);
    }
    // The transcript is never cleared, so this one check covers every case above.
    EXPECT_TRUE(w.printer.transcript.empty());
}

TEST_F(Impostazioni, TheTestPrintWantsTwoNumbersAndAColumnCountNotBelowZero) {
    // Both fields must be numbers as a whole, so "4a" is refused. A negative column count is
    // refused even as a fraction, whereas a negative row count is accepted and prints nothing.
    for (const auto& [righe, colonne] : std::vector<std::pair<const char*, const char*>>{
             {"", "42"}, {"41", ""}, {"quaranta", "42"}, {"41", "4a"}, {"41", "-1"}, {"41", "-0,6"}}) {
        w.messages.shown.clear();
        settings.cmdTest_Click(righe, colonne);
        ASSERT_EQ(w.messages.shown.size(), 1u) << righe << "/" << colonne;
        EXPECT_EQ(w.messages.shown[0].text, "Impostare numero righe e numero colonne.");
    }
    EXPECT_TRUE(w.printer.transcript.empty());
}

TEST_F(Impostazioni, ATestPrintThePrinterRefusedIsReportedAsAnError) {
    w.printer.refuseJob = 1;
    settings.cmdTest_Click("3", "10");
    // Exactly one message: the error takes the place of the usual result text.
    ASSERT_EQ(w.messages.shown.size(), 1u);
    // Only the start is compared, leaving the rest of the error text free to change.
    EXPECT_EQ(w.messages.shown[0].text.rfind("Errore: ", 0), 0u);
    EXPECT_EQ(w.messages.shown[0].caption, testing::RecordingMessages::kProgramTitle);
}

}  // namespace
}  // namespace pontix::receipt

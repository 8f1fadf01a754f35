// A receipt file at `RF_File`, from the file to the printer: the printer chosen by name, the
// layout by model, the file gone after its last job, and a file that did not print set aside
// beside it once, never printed again.
#include "receipt/ConsegnaRicevute.h"
#include "receipt/DispositivoRicevute.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>
#include <string>

#include "support/HoldingFiles.h"
#include "support/ProgramLoop.h"
#include "support/World.h"

namespace pontix::receipt {
namespace {

using testing::HoldingFiles;
using testing::World;

class Ricevute : public ::testing::Test {
public:
    Ricevute() {
        context.cfg.IniPath = w.ini();
        cfg.RF_File = w.folder / "Ricevuta.txt";
        cfg.RF_Stampante = kStampanteTML90;
        printer.printers = {{"Microsoft Print to PDF", "PORTPROMPT:"},
                            {kStampanteTML90, "COM2:"},
                            {kStampanteTMU295, "COM3:"},
                            {kStampanteTML90, "LPT1:"}};
        printer.current = "Microsoft Print to PDF";
    }

    void ricevuta(const std::string& bytes) { w.folder.write("Ricevuta.txt", bytes); }
    void print() { testing::runToEnd(w.clock, printing.LanciaFileRF()); }
    bool resta(const std::string& name) { return w.folder.exists(name); }
    std::string nonStampato(int n) { return "Ricevuta.txt.non stampato " + std::to_string(n) + ".txt"; }

    World w;
    HoldingFiles files{w.folder.files()};
    core::Context context{w.services(files), core::SystemPaths{w.folder.path(), w.folder.path()}};
    ConfigurazioneRicevute cfg;
    testing::RecordingPrinter& printer = w.printer;
    ConsegnaRicevute printing{context, cfg};
};

TEST_F(Ricevute, SelectsTheFirstPrinterOfExactlyThatNameOrKeepsTheCurrentOne) {
    struct Caso {
        const char* nome;
        const char* current;
    };
    for (const Caso& c : {Caso{kStampanteTML90, kStampanteTML90}, Caso{kStampanteTMU295, kStampanteTMU295},
                          Caso{"epson tm-l90 receipt", "Microsoft Print to PDF"},
                          Caso{"EPSON TM-L90 Receipt ", "Microsoft Print to PDF"},
                          Caso{"", "Microsoft Print to PDF"}}) {
        printer.current = "Microsoft Print to PDF";
        printer.transcript.clear();
        SelezionaStampante(printer, c.nome);
        EXPECT_EQ(printer.current, c.current) << c.nome;
        EXPECT_LE(printer.transcript.size(), 1u) << "the walk stops at the first match";
    }
}

TEST_F(Ricevute, AReceiptPrintsOnItsPrinterAndTheFileGoes) {
    ricevuta("\"I1 PIZZERIA\"\r\n\"RR MARGHERITA   6,00\"\r\n\"RR ACQUA        1,00\"\r\n");
    print();
    EXPECT_EQ(printer.transcript.front(), "select EPSON TM-L90 Receipt");
    EXPECT_EQ(printer.jobsEnded, 1);
    EXPECT_FALSE(resta("Ricevuta.txt"));
    EXPECT_FALSE(resta("Ricevuta.txt.in stampa"));
    EXPECT_FALSE(resta(nonStampato(1)));
}

TEST_F(Ricevute, FromThePollingCycleOfTheProgram) {
    w.cfg() = context.cfg;
    w.cfgRicevute() = cfg;
    w.cfgRicevute().RF_Active = true;
    w.cfgRicevute().RF_Seriale = core::Valore::numero(std::int64_t{2} * 10000);
    w.cfgRicevute().RF_Stampante = kStampanteTMU295;
    std::string campi;
    for (int i = 0; i < 42; ++i) campi += "RR riga\r\n";
    ricevuta(campi);
    w.round();
    EXPECT_EQ(printer.jobsEnded, 2);
    EXPECT_FALSE(resta("Ricevuta.txt"));
}

TEST_F(Ricevute, AnUnknownModelPrintsNothingAndLeavesTheFile) {
    cfg.RF_Stampante = "EPSON TM-L90";
    ricevuta("RR PANE\r\n");
    print();
    print();
    EXPECT_TRUE(printer.transcript.empty());
    EXPECT_EQ(w.folder.read("Ricevuta.txt"), "RR PANE\r\n");
}

TEST_F(Ricevute, AModelWithNoInstalledPrinterOfItsNamePrintsOnTheCurrentOne) {
    cfg.RF_Stampante = kStampanteKUBE;
    ricevuta("RR PANE\r\n");
    print();
    EXPECT_EQ(printer.current, "Microsoft Print to PDF");
    EXPECT_EQ(printer.transcript[3], "font Courier New");
    EXPECT_EQ(printer.jobsEnded, 1);
    EXPECT_FALSE(resta("Ricevuta.txt"));
}

TEST_F(Ricevute, AFileItsWriterStillHoldsWaitsForTheNextTick) {
    ricevuta("RR PANE\r\n");
    files.hold(cfg.RF_File);
    print();
    print();
    EXPECT_EQ(printer.jobsEnded, 0);
    EXPECT_TRUE(resta("Ricevuta.txt"));
    files.release(cfg.RF_File);
    print();
    EXPECT_EQ(printer.jobsEnded, 1);
    EXPECT_FALSE(resta("Ricevuta.txt"));
}

// A receipt its writer still holds keeps the receipt printer's lane on the poll interval, since
// its writer closing it tells nothing; once printed nothing is left.
TEST_F(Ricevute, ALookSaysWhetherItLeftTheFileItsWriterStillHeld) {
    ricevuta("RR PANE\r\n");
    files.holdShared(cfg.RF_File);
    print();
    EXPECT_TRUE(printing.lasciato());
    files.release(cfg.RF_File);
    print();
    EXPECT_FALSE(printing.lasciato());
    EXPECT_EQ(printer.jobsEnded, 1);
}

// A writer that shares its open file for reading, writing and deleting lets a rename through:
// the file is still not taken before it is closed, and then prints whole.
TEST_F(Ricevute, AFileItsWriterStillHasOpenSharingEverythingIsNotTakenBeforeItIsClosed) {
    ricevuta("RR PANE\r\n");
    files.holdShared(cfg.RF_File);
    print();
    EXPECT_EQ(printer.jobsEnded, 0);
    EXPECT_TRUE(files.append(cfg.RF_File, "RR VINO\r\n"));
    print();
    EXPECT_EQ(printer.jobsEnded, 0);
    EXPECT_TRUE(resta("Ricevuta.txt"));
    EXPECT_FALSE(resta("Ricevuta.txt.in stampa"));
    files.release(cfg.RF_File);
    print();
    EXPECT_EQ(printer.jobsEnded, 1);
    const auto printed = [&](const std::string& text) {
        return std::count_if(printer.transcript.begin(), printer.transcript.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(printed("PANE"), 2) << "both copies";
    EXPECT_EQ(printed("VINO"), 2) << "both copies";
    EXPECT_FALSE(resta("Ricevuta.txt"));
}

struct Fallimento {
    const char* stampante;
    int righe;
};

void PrintTo(const Fallimento& f, std::ostream* out) { *out << f.stampante << ", " << f.righe << " rows"; }

class FileNonStampato : public Ricevute, public ::testing::WithParamInterface<Fallimento> {};

// A printer that fails in the second job: the first job stays printed, the file is set aside
// once and reported, and the next receipt prints as usual.
TEST_P(FileNonStampato, IsSetAsideOnceAndTheNextReceiptStillPrints) {
    w.failures.expect();
    cfg.RF_Stampante = GetParam().stampante;
    std::string campi;
    for (int i = 0; i < GetParam().righe; ++i) campi += "RR riga " + std::to_string(i) + "\r\n";
    ricevuta(campi);
    printer.refuseJob = 2;
    for (int tick = 0; tick < 5; ++tick) print();
    EXPECT_EQ(printer.jobsEnded, 1);
    EXPECT_FALSE(resta("Ricevuta.txt"));
    EXPECT_EQ(w.folder.read(nonStampato(1)), campi);
    EXPECT_EQ(w.failures.steps, (std::vector<std::string>{"LanciaFileRF: stampa"}));

    ricevuta("RR dopo\r\n");
    print();
    EXPECT_EQ(printer.jobsEnded, 2);
    EXPECT_FALSE(resta("Ricevuta.txt"));

    // A later failure keeps the earlier failed file.
    ricevuta("RR ancora\r\n");
    printer.refuseJob = 4;  // jobs 1 and 2 of the first file, 3 of the second
    print();
    EXPECT_EQ(w.folder.read(nonStampato(1)), campi);
    EXPECT_EQ(w.folder.read(nonStampato(2)), "RR ancora\r\n");
}

INSTANTIATE_TEST_SUITE_P(Layouts, FileNonStampato,
                         ::testing::Values(Fallimento{kStampanteTML90, 30}, Fallimento{kStampanteKUBE, 30},
                                           Fallimento{kStampanteTMU295, 50}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(Ricevute, APrinterRemovedBetweenTwoTicksSetsTheNextFileAside) {
    w.failures.expect();
    printer.refuseRemovedPrinter = true;
    ricevuta("RR uno\r\n");
    print();
    EXPECT_EQ(printer.jobsEnded, 1);
    printer.printers.erase(printer.printers.begin() + 1);
    printer.printers.pop_back();
    ricevuta("RR due\r\n");
    print();
    print();
    EXPECT_EQ(printer.jobsEnded, 1);
    EXPECT_EQ(w.folder.read(nonStampato(1)), "RR due\r\n");
    EXPECT_EQ(w.failures.steps, (std::vector<std::string>{"LanciaFileRF: stampa"}));
}

TEST_F(Ricevute, AFileLeftHalfPrintedByAnEndedRunIsSetAsideNotPrintedAgain) {
    w.failures.expect();
    w.folder.write("Ricevuta.txt.in stampa", "RR vecchia\r\n");
    ricevuta("RR nuova\r\n");
    print();
    EXPECT_EQ(w.folder.read(nonStampato(1)), "RR vecchia\r\n");
    EXPECT_EQ(printer.jobsEnded, 1);
    EXPECT_EQ(w.failures.steps, (std::vector<std::string>{"LanciaFileRF: file interrotto"}));
    for (const std::string& line : printer.transcript) EXPECT_EQ(line.find("vecchia"), std::string::npos) << line;
}

// Whatever the file holds, it is printed as fields and then gone, with no failure.
TEST_F(Ricevute, BadInputPrintsAsFieldsAndTheFileGoes) {
    std::string binario;
    for (int i = 0; i < 4096; ++i) binario += static_cast<char>((i * 37 + 11) % 256);
    std::string grande;
    while (grande.size() < std::size_t{10} * 1024 * 1024) grande += "RR 0123456789012345678901234567890123456789\r\n";
    struct Caso {
        const char* nome;
        std::string bytes;
        int jobs;
    };
    for (const Caso& c : {Caso{"binary", binario, 1}, Caso{"NUL bytes", std::string("RR a\0b\r\nI1 \0\r\n", 13), 1},
                          Caso{"a quote that never closes", "RR uno\r\n\"RR due\r\nRR tre", 1},
                          Caso{"10 MB", grande, 3}}) {
        ricevuta(c.bytes);
        printer.transcript.clear();
        printer.jobsEnded = 0;
        print();
        EXPECT_EQ(printer.jobsEnded, c.jobs) << c.nome;
        EXPECT_FALSE(resta("Ricevuta.txt")) << c.nome;
    }
}

TEST_F(Ricevute, NulBytesReachThePrinterAsTheyAre) {
    ricevuta(std::string("RR a\0b\r\n", 8));
    print();
    bool found = false;
    for (const std::string& line : printer.transcript) found = found || line == std::string("print a\0b\r\n", 11);
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace pontix::receipt

namespace pontix::receipt {
namespace {

// What became of each receipt file, as the history and the tray are told: printed in how many
// jobs and on which printer, or set aside and where.
class RicevuteRiportate : public Ricevute {
public:
    RicevuteRiportate() {
        context.diario.ascolta([this](const core::Lavoro& l) { riportati.push_back(l); });
    }
    std::vector<core::Lavoro> riportati;
};

TEST_F(RicevuteRiportate, EachFileTellsItsJobsOrWhereItWasSetAside) {
    struct Caso {
        const char* stampante;
        int righe;
        int lavori;
    };
    int handedOver = 0;
    for (const Caso& c : {Caso{kStampanteTML90, 3, 1}, Caso{kStampanteTML90, 60, 3}, Caso{kStampanteTMU295, 41, 1},
                          Caso{kStampanteTMU295, 50, 2}}) {
        cfg.RF_Stampante = c.stampante;
        handedOver += c.lavori;
        printer.jobsEnded = 0;
        riportati.clear();
        std::string campi;
        for (int i = 0; i < c.righe; ++i) campi += "RR riga\r\n";
        ricevuta(campi);
        print();
        ASSERT_EQ(riportati.size(), 1u) << c.righe;
        EXPECT_EQ(printer.jobsEnded, c.lavori) << c.righe;
        EXPECT_EQ(riportati[0].dispositivo, &receipt::kDispositivoRicevute);
        EXPECT_EQ(riportati[0].file, "Ricevuta.txt");
        EXPECT_EQ(riportati[0].risultato, core::Risultato::Stampato);
        EXPECT_EQ(riportati[0].dettaglio, "in " + std::to_string(c.lavori) + (c.lavori == 1 ? " lavoro" : " lavori") +
                                              " su " + c.stampante);
    }

    w.failures.expect();
    riportati.clear();
    ricevuta("RR riga\r\n");
    printer.refuseJob = handedOver + 1;
    print();
    ASSERT_EQ(riportati.size(), 1u);
    EXPECT_EQ(riportati[0].risultato, core::Risultato::Accantonato);
    EXPECT_EQ(riportati[0].dettaglio, "non stampato, in " + nonStampato(1));
}

// A printer of the settings that is not installed: the receipt prints on the current printer,
// as ever, and its report names that printer and says the one meant was not found; it is no
// success, so the tray warns.
TEST_F(RicevuteRiportate, AReceiptForAPrinterNotInstalledNamesThePrinterItWentTo) {
    for (const char* stampante : {kStampanteTML90, kStampanteKUBE, kStampanteTMU295}) {
        SCOPED_TRACE(stampante);
        cfg.RF_Stampante = stampante;
        printer.printers = {{"Microsoft Print to PDF", "PORTPROMPT:"}, {"Ufficio", "LPT1:"}};
        printer.current = "Ufficio";
        riportati.clear();
        ricevuta("RR riga\r\n");
        print();
        ASSERT_EQ(riportati.size(), 1u);
        EXPECT_EQ(riportati[0].risultato, core::Risultato::StampatoAltrove);
        EXPECT_EQ(riportati[0].dettaglio, std::string(stampante) + " non trovata, in 1 lavoro su Ufficio");
        EXPECT_FALSE(resta("Ricevuta.txt"));
        EXPECT_EQ(printer.current, "Ufficio");
    }
}

}  // namespace
}  // namespace pontix::receipt

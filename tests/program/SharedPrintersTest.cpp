// The receipt printer and the pre-bill printer on the system's printers, in the whole program
// driven the way its loop drives it: a long job goes a page at a time with the other devices
// going on between pages, and the two devices that print never share a job.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "receipt/ConsegnaRicevute.h"
#include "receipt/ReceiptSettings.h"
#include "support/World.h"

namespace pontix::program {
namespace {

using testing::World;
using Transcript = std::vector<std::string>;

constexpr const char* kEsc = "\x1b";

std::string ricevutaDi(int righe) {
    std::string file = "\"I1 PIZZERIA DA PROVA\"\r\n\"I2 Ricevuta\"\r\n";
    for (int k = 0; k < righe; ++k) file += "\"RR Articolo " + std::to_string(k) + "      1,00\"\r\n";
    return file;
}

std::string precontoDi(int righe) {
    std::string file;
    for (int k = 0; k < righe; ++k) file += "Preconto riga " + std::to_string(k) + "\r\n";
    return file;
}

// A till whose receipt printer and pre-bill printer ("OLIVETTI" or "SAMSUNG") are system
// printers, and whose display shows texts meanwhile; `linesPerPage` 0: pages without end.
struct Till {
    explicit Till(const std::string& preconto = "OLIVETTI PRT100 NonFiscale", int linesPerPage = 40) {
        w.printer.printers = {{receipt::kStampanteTML90, "COM2:"}, {"OLIVETTI PRT100", "COM8:"}};
        w.printer.linesPerPage = linesPerPage;
        w.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\n"
                                      "RF_Active=-1\r\nRF_Stampante=" + std::string(receipt::kStampanteTML90) +
                                      "\r\nRF_Seriale=2\r\nRF_File=" + (w.folder / "Ricevuta.txt") +
                                      "\r\nCort_Active=-1\r\nCort_Printer=" + preconto + "\r\nCort_Com=8\r\n"
                                      "Display_Active=-1\r\nDisplay_Type=ASEM\r\nDisplay_COM=1\r\nDisplay_File=" +
                                      (w.folder / "Display.txt") + "\r\nDisplay_Delay=0\r\n");
        w.app.Form_Load();
        w.printer.transcript.clear();
    }

    // The program's loop until nothing is left to print, with `world` after every turn; a
    // hundredth goes by between two turns, as on the wall.
    void run() {
        for (int turn = 0; turn < 100000; ++turn) {
            const auto due = w.app.prossimaScadenza();
            if (!due) break;
            w.clock.now = std::max(*due, w.clock.now + 1);
            w.app.esegui();
            ++turns;
            if (world) world();
            const bool waiting = w.folder.exists("Ricevuta.txt") || w.folder.exists("Ricevuta.txt.in stampa") ||
                                 !w.folder.files().listFiles(w.folder / "CortGestaro").empty() ||
                                 !w.folder.files().listFiles(w.folder / "CortIN").empty();
            if (!waiting && w.clock.now > 1000) break;
        }
    }
    bool printing() { return w.folder.exists("Ricevuta.txt.in stampa"); }
    bool shown(const std::string& text) const {
        return w.display.received.find(std::string(kEsc) + "QA" + text + "\r") != std::string::npos;
    }

    World w;
    std::function<void()> world;
    int turns = 0;
};

// What the printer got when each device printed alone.
Transcript alone(bool ricevuta, const std::string& file, const std::string& preconto, int linesPerPage) {
    Till till(preconto, linesPerPage);
    till.w.folder.write(ricevuta ? "Ricevuta.txt" : "CortGestaro\\preconto.txt", file);
    till.run();
    return till.w.printer.transcript;
}

Transcript joined(Transcript first, const Transcript& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A long receipt goes a page at a time: the display shows a text dropped while it prints, the
// window's loop comes back between pages, and the printer gets what it gets without pages.
TEST(SharedPrinters, ALongReceiptPrintsAPageAtATimeWithTheOthersGoingOnAndTheSameOutput) {
    const std::string file = ricevutaDi(2000);
    Till paged;
    bool shownWhilePrinting = false;
    int turnsWhilePrinting = 0;
    paged.w.printer.onPart = [&] {
        if (paged.w.printer.pagesBegun == 1) paged.w.folder.write("Display.txt", "Durante la stampa\r\n");
    };
    paged.world = [&] {
        if (!paged.printing()) return;
        ++turnsWhilePrinting;
        shownWhilePrinting = shownWhilePrinting || paged.shown("Durante la stampa");
    };
    paged.w.folder.write("Ricevuta.txt", file);
    paged.run();
    EXPECT_TRUE(shownWhilePrinting);
    EXPECT_GT(paged.w.printer.pagesBegun, 50);
    EXPECT_GE(turnsWhilePrinting, paged.w.printer.pagesBegun) << "a turn between any two pages";
    EXPECT_FALSE(paged.w.folder.exists("Ricevuta.txt.in stampa"));

    Till whole("OLIVETTI PRT100 NonFiscale", 0);
    whole.w.folder.write("Ricevuta.txt", file);
    whole.run();
    EXPECT_EQ(paged.w.printer.transcript, whole.w.printer.transcript);
    EXPECT_EQ(paged.w.printer.jobsEnded, 3);
}

// Whichever of the two starts first, the other waits for its last job to end: the printer gets
// the first device's jobs whole, then the other's, each exactly as when it prints alone. The
// second is dropped while the first is half way through its pages.
TEST(SharedPrinters, TheTwoDevicesThatPrintNeverShareAJob) {
    struct Case {
        const char* what;
        const char* preconto;
        bool ricevutaPrima;
    };
    const Case cases[] = {
        {"a long receipt, then an OLIVETTI pre-bill", "OLIVETTI PRT100 NonFiscale", true},
        {"a long receipt, then a SAMSUNG pre-bill", "SAMSUNG", true},
        {"a long OLIVETTI pre-bill, then a receipt", "OLIVETTI PRT100 NonFiscale", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string ricevuta = ricevutaDi(c.ricevutaPrima ? 600 : 10);
        const std::string preconto = c.ricevutaPrima ? "Tavolo 4,0\r\n" : precontoDi(2000);
        // Pages of ten lines: the first device's jobs take many turns.
        Till till(c.preconto, 10);
        bool secondWaited = false;
        std::int64_t dropped = -1;
        till.w.printer.onPart = [&] {
            if (till.w.printer.pagesBegun != 2 || dropped >= 0) return;
            dropped = till.w.clock.now;
            till.w.folder.write(c.ricevutaPrima ? "CortGestaro\\preconto.txt" : "Ricevuta.txt",
                                c.ricevutaPrima ? preconto : ricevuta);
        };
        till.world = [&] {
            // The second one taken by its device (the pre-bill is in its inbox, the receipt has
            // been there for two looks of its device), and still waiting while the first prints.
            const bool taken = c.ricevutaPrima ? till.w.folder.exists("CortIN\\preconto.txt")
                                               : dropped >= 0 && till.w.clock.now >= dropped + 100;
            const bool firstPrinting = c.ricevutaPrima ? till.printing() : till.w.folder.exists("CortIN\\preconto.txt");
            secondWaited = secondWaited || (taken && firstPrinting);
        };
        till.w.folder.write(c.ricevutaPrima ? "Ricevuta.txt" : "CortGestaro\\preconto.txt",
                            c.ricevutaPrima ? ricevuta : preconto);
        till.run();
        EXPECT_TRUE(secondWaited);
        const Transcript receiptAlone = alone(true, ricevuta, c.preconto, 10);
        const Transcript preBillAlone = alone(false, preconto, c.preconto, 10);
        EXPECT_EQ(till.w.printer.transcript, c.ricevutaPrima ? joined(receiptAlone, preBillAlone)
                                                            : joined(preBillAlone, receiptAlone));
    }
}

// The TM-U295 test print from its window while a slip of many jobs prints: it says the printers
// are busy and prints nothing between the slip's jobs.
TEST(SharedPrinters, TheTestPrintWaitsForAReceiptThatGivesTurns) {
    Till till;
    till.w.printer.printers.push_back({receipt::kStampanteTMU295, "COM3:"});
    till.w.cfgRicevute().RF_Stampante = receipt::kStampanteTMU295;
    std::string slip;
    for (int k = 0; k < 41 * 5; ++k) slip += "\"RR riga " + std::to_string(k) + "\"\r\n";
    bool asked = false;
    till.world = [&] {
        if (asked || !till.printing() || till.w.printer.jobsEnded == 0) return;
        asked = true;
        const std::size_t before = till.w.printer.transcript.size();
        receipt::ReceiptSettings(till.w.context, till.w.cfgRicevute()).cmdTest_Click("10", "20");
        EXPECT_EQ(till.w.printer.transcript.size(), before) << "nothing printed between the slip's jobs";
    };
    till.w.folder.write("Ricevuta.txt", slip);
    till.run();
    ASSERT_TRUE(asked);
    ASSERT_EQ(till.w.messages.shown.size(), 1u);
    EXPECT_EQ(till.w.messages.shown[0].text, "Errore: stampa in corso (Stampante ricevute), riprovare al termine");
    EXPECT_EQ(till.w.printer.jobsEnded, 5);
}

}  // namespace
}  // namespace pontix::program

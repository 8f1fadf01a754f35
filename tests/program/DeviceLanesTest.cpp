// The whole program below its window, its devices each in a lane of their own, driven the way
// the program's loop drives them: the fake clock jumps to the nearest due time and every device
// whose time has come has its turn. Nothing waits for real, and the order of events is exact.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/ModuloMisuratore.h"
#include "support/World.h"

namespace pontix::program {
namespace {

using testing::World;

constexpr const char* kEsc = "\x1b";

class DeviceLanesTest : public ::testing::Test {
protected:
    void start(const std::string& extra = "", const std::string& ritardo = "50") {
        w.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\n"
                                      "MF_Active=-1\r\nMF_Prot=ONDA DRIVER - 91\r\nMF_File=" + (w.folder / "MF_File.txt") +
                                      "\r\nMF_File_Output=" + (w.folder / "out.txt") +
                                      "\r\nMF_Driver=C:\\Onda\\OndaDriver.exe\r\nMF_Ritardo=" + ritardo +
                                      "\r\nMF_ChkLog=-1\r\n"
                                      "Display_Active=-1\r\nDisplay_Type=ASEM\r\nDisplay_COM=1\r\nDisplay_File=" +
                                      (w.folder / "Display.txt") + "\r\nDisplay_Delay=20\r\n" + extra);
        w.app.Form_Load();
    }

    // The program's loop up to `until`, with `world` run after every turn (Gestaro, drivers).
    void runUntil(std::int64_t until) {
        while (const auto due = w.app.prossimaScadenza()) {
            if (*due > until) break;
            if (*due > w.clock.now) w.clock.now = *due;
            w.app.esegui();
            if (world) world();
        }
        w.clock.now = until;
    }
    bool shown(const std::string& text) const {
        return w.display.received.find(kEsc + std::string("QA") + text + "\r") != std::string::npos;
    }
    bool inFlight(const char* job) { return w.folder.exists(std::string("IN\\") + job); }
    std::string fiscalLog() {
        const auto bytes = w.folder.files().readAll(w.folder / "MF.log");
        return bytes ? *bytes : "";
    }

    World w;
    std::function<void()> world;
};

// The driver never answers: its 102 steps of 0.5 s take their full time, and meanwhile every
// display text dropped is on the line one poll interval later.
TEST_F(DeviceLanesTest, ASilentDriverHoldsBackNeitherTheDisplayNorItsOwnSteps) {
    start();
    w.process.endAtOnce = false;
    w.folder.write("Gestaro\\scontrino.txt", "receipt");
    runUntil(60);
    ASSERT_EQ(w.process.started.size(), 1u);  // the first look, 50 after the start
    for (int text = 0; text < 8; ++text) {
        const std::int64_t dropped = 100 + text * 200;
        runUntil(dropped);
        const std::string testo = "Totale " + std::to_string(text);
        w.folder.write("Display.txt", testo + "\r\n");
        runUntil(dropped + 50 + 20);  // the next look comes within one interval after the last delay
        EXPECT_TRUE(shown(testo)) << testo;
        EXPECT_TRUE(inFlight("scontrino.txt")) << testo;
    }
    runUntil(50 + 102 * 50 - 1);
    EXPECT_TRUE(inFlight("scontrino.txt"));
    EXPECT_EQ(fiscalLog(), "");
    runUntil(50 + 102 * 50);
    EXPECT_FALSE(inFlight("scontrino.txt"));
    EXPECT_FALSE(w.folder.exists("MF_File.txt"));
    EXPECT_EQ(fiscalLog(), "18/12/2026 09:05 - File scontrino: " + (w.folder / "IN\\scontrino.txt") +
                               " - non ha generato file di output " + (w.folder / "out.txt") + "\r\n");
}

// Receipts whose driver steps take no time at all (`MF_Ritardo` 0): the fiscal printer goes
// through its backlog one receipt a turn, and the program's loop (the window, the other
// devices) has its turn between any two.
TEST_F(DeviceLanesTest, ABacklogGoesOneJobATurn) {
    start("", "0");
    for (int i = 1; i <= 5; ++i) w.folder.write("Gestaro\\S" + std::to_string(i) + ".txt", "receipt");
    w.folder.write("Display.txt", "Benvenuti\r\n");
    w.clock.now = 50;
    for (std::size_t turn = 1; turn <= 5; ++turn) {
        w.app.esegui();
        EXPECT_EQ(w.process.started.size(), turn);
    }
    EXPECT_TRUE(shown("Benvenuti"));
    w.app.esegui();
    EXPECT_TRUE(w.folder.files().listFiles(w.folder / "IN").empty());
    EXPECT_EQ(w.process.started.size(), 5u);
}

TEST_F(DeviceLanesTest, AHeldFlagHoldsBackOnlyItsOwnDevice) {
    start();
    w.store().ScriviIni("VARIE", "MF_Vuoto", "0", w.ini());
    w.folder.write("Gestaro\\scontrino.txt", "receipt");
    w.folder.write("Display.txt", "Benvenuti\r\n");
    runUntil(500);
    EXPECT_TRUE(shown("Benvenuti"));
    EXPECT_TRUE(w.folder.exists("Gestaro\\scontrino.txt"));
    EXPECT_TRUE(w.process.started.empty());
    EXPECT_EQ(w.store().LeggiIni("VARIE", "MF_Vuoto", "", w.ini()), "0");

    w.store().ScriviIni("VARIE", "MF_Vuoto", "-1", w.ini());
    runUntil(560);
    EXPECT_EQ(w.process.started.size(), 1u);
}

// A save while a receipt waits for its driver: that receipt goes on with the answer file and
// the step it began with, the next one takes the new ones.
TEST_F(DeviceLanesTest, ASaveWhileAReceiptWaitsCountsFromTheNextReceipt) {
    start();
    w.folder.write("Gestaro\\S1.txt", "first");
    w.folder.write("Gestaro\\S2.txt", "second");
    runUntil(200);  // S1's driver started at 50; three of its steps are done
    ASSERT_EQ(w.process.started.size(), 1u);
    w.form().setText(fiscal::campi::MF_FileOutput, w.folder / "out2.txt");
    w.form().setText(fiscal::campi::MF_Delay, "10");
    w.app.cmdSalva_Click();
    ASSERT_EQ(w.cfg().MF_File_Output, w.folder / "out2.txt");

    std::int64_t secondStarted = -1;
    world = [&] {
        if (w.process.started.size() == 2 && secondStarted < 0) {
            secondStarted = w.clock.now;
            w.folder.write("out2.txt", "OK");
        }
    };
    runUntil(260);
    w.folder.write("out.txt", "OK");  // S1's driver answers where S1 was told to
    runUntil(400);
    EXPECT_EQ(secondStarted, 300);  // S1 saw its answer at its 5th step of 50
    EXPECT_FALSE(inFlight("S1.txt"));
    EXPECT_FALSE(inFlight("S2.txt"));
    EXPECT_FALSE(w.folder.exists("out.txt"));
    EXPECT_FALSE(w.folder.exists("out2.txt"));  // S2 confirmed by its own answer, after one step of 10
    EXPECT_EQ(fiscalLog(), "");
    EXPECT_EQ(w.folder.read("MF_File.txt"), "second");
}

// "Esci" while a receipt waits for its driver: the receipt finishes, then the program ends;
// no device starts anything new meanwhile.
TEST_F(DeviceLanesTest, ExitDuringADeliveryEndsOnceTheJobInFlightHasFinished) {
    start();
    w.process.endAtOnce = false;
    w.folder.write("Gestaro\\scontrino.txt", "receipt");
    runUntil(300);
    w.messages.answers.push_back(platform::MessageAnswer::Yes);
    w.app.Esci();
    EXPECT_FALSE(w.shell.unloaded);
    EXPECT_FALSE(w.shell.visible);
    w.folder.write("Display.txt", "Arrivederci\r\n");
    w.folder.write("Gestaro\\dopo.txt", "later");
    runUntil(50 + 102 * 50 - 1);
    EXPECT_FALSE(w.shell.unloaded);
    runUntil(50 + 102 * 50);
    EXPECT_TRUE(w.shell.unloaded);
    EXPECT_FALSE(inFlight("scontrino.txt"));
    EXPECT_NE(fiscalLog().find("File scontrino: "), std::string::npos);
    EXPECT_FALSE(shown("Arrivederci"));
    EXPECT_TRUE(w.folder.exists("Gestaro\\dopo.txt"));
    EXPECT_EQ(w.process.started.size(), 1u);
    EXPECT_FALSE(w.app.prossimaScadenza());
}

// While "Stampante NON trovata" waits for OK, its box's message loop runs the program's loop:
// a receipt and a display text go through; the pre-bill's own device is not entered again.
TEST_F(DeviceLanesTest, APreBillsMessageBoxStopsNoOtherDevice) {
    start("Cort_Active=-1\r\nCort_Printer=SAMSUNG\r\nCort_Com=7\r\n");
    w.folder.write("CortGestaro\\preconto 1.txt", "Tavolo 4,0\r\n");
    w.folder.write("CortGestaro\\preconto 2.txt", "Tavolo 5,0\r\n");
    bool deliveredMeanwhile = false;
    w.messages.whileShown = [&] {
        w.messages.whileShown = nullptr;  // the second pre-bill's box is closed at once
        w.folder.write("Gestaro\\scontrino.txt", "receipt");
        w.folder.write("Display.txt", "Benvenuti\r\n");
        const std::int64_t opened = w.clock.now;
        world = [&] {
            if (w.process.started.size() == 1 && !w.folder.exists("out.txt")) w.folder.write("out.txt", "OK");
        };
        runUntil(opened + 300);
        world = nullptr;
        deliveredMeanwhile = !inFlight("scontrino.txt") && !w.folder.exists("Gestaro\\scontrino.txt");
        EXPECT_TRUE(shown("Benvenuti"));
        EXPECT_TRUE(w.folder.exists("CortIN\\preconto 2.txt"));  // its own device waits for OK
    };
    runUntil(1000);
    EXPECT_TRUE(deliveredMeanwhile);
    ASSERT_EQ(w.messages.shown.size(), 2u);
    EXPECT_EQ(w.messages.shown[0].text, "Stampante NON trovata");
    EXPECT_FALSE(w.folder.exists("CortIN\\preconto 2.txt"));
}

}  // namespace
}  // namespace pontix::program

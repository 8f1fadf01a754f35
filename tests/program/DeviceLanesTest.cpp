// The whole program below its window, its devices each in a lane of their own, driven the way
// the program's loop drives them: the fake clock jumps to the nearest due time and every device
// whose time has come has its turn. Nothing waits for real, and the order of events is exact.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "display/ModuloDisplay.h"
#include "fiscal/ConsegnaMisuratore.h"
#include "fiscal/ModuloMisuratore.h"
#include "support/World.h"

namespace pontix::program {
namespace {

using testing::World;

constexpr const char* kEsc = "\x1b";

class DeviceLanesTest : public ::testing::Test {
protected:
    void start(const std::string& extra = "", const std::string& ritardo = "50", const std::string& delay = "20") {
        w.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\n"
                                      "MF_Active=-1\r\nMF_Prot=ONDA DRIVER - 91\r\nMF_File=" + (w.folder / "MF_File.txt") +
                                      "\r\nMF_File_Output=" + (w.folder / "out.txt") +
                                      "\r\nMF_Driver=C:\\Onda\\OndaDriver.exe\r\nMF_Ritardo=" + ritardo +
                                      "\r\nMF_ChkLog=-1\r\n"
                                      "Display_Active=-1\r\nDisplay_Type=ASEM\r\nDisplay_COM=1\r\nDisplay_File=" +
                                      (w.folder / "Display.txt") + "\r\nDisplay_Delay=" + delay + "\r\n" + extra);
        w.app.Form_Load();
    }

    // The program's loop up to `until`, with `world` run after every turn (Gestaro, drivers).
    void runUntil(std::int64_t until) { testing::runUntil(w.app, w.clock, until, world); }
    bool shown(const std::string& text) const {
        std::string row = std::string(kEsc) + "QA";
        row.append(text).append("\r");
        return w.display.received.find(row) != std::string::npos;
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
    for (int i = 1; i <= 5; ++i) w.folder.write(std::string("Gestaro\\S") + std::to_string(i) + ".txt", "receipt");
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
    ASSERT_EQ(w.cfgMisuratore().MF_File_Output, w.folder / "out2.txt");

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

// What one device did, step by step: each program start, each write on a line (the time and
// the bytes so far), the fiscal log and the program log's lines that name the device's file.
struct DeviceTrace {
    std::vector<std::string> steps;
    bool operator==(const DeviceTrace&) const = default;
};

std::ostream& operator<<(std::ostream& out, const DeviceTrace& trace) {
    for (const std::string& step : trace.steps) out << "\n  " << step;
    return out;
}

std::vector<std::string> linesNaming(const std::string& text, const std::string& name) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find(name) != std::string::npos) found.push_back(line);
    return found;
}

// A silent driver's 102 steps, display texts each followed by its delay, and a pre-bill long
// enough to go out in many pieces on the DPT-282 line, on the clock the program's loop follows.
// Only the devices named are switched on.
std::map<std::string, DeviceTrace> workOf(bool fiscal, bool display, bool preconto) {
    World w;
    const auto on = [](bool active) { return active ? "-1" : "0"; };
    w.folder.write("_Pontix.ini", std::string("[VARIE]\r\nGestaro_Setting=0\r\n") +
                                      "MF_Active=" + on(fiscal) + "\r\nMF_Prot=ONDA DRIVER - 91\r\nMF_File=" +
                                      (w.folder / "MF_File.txt") + "\r\nMF_File_Output=" + (w.folder / "out.txt") +
                                      "\r\nMF_Driver=C:\\Onda\\OndaDriver.exe\r\nMF_Ritardo=50\r\nMF_ChkLog=-1\r\n"
                                      "Display_Active=" + on(display) + "\r\nDisplay_Type=ASEM\r\nDisplay_COM=1\r\nDisplay_File=" +
                                      (w.folder / "Display.txt") + "\r\nDisplay_Delay=70\r\n"
                                      "Cort_Active=" + on(preconto) + "\r\nCort_Printer=DPT-282\r\nCort_Com=4\r\nCort_Sett=9600,N,8,1\r\n");
    w.app.Form_Load();
    w.process.endAtOnce = false;
    w.courtesy.looksOnItsWay = 1;  // the DPT-282 line takes its bytes at its own pace
    std::map<std::string, DeviceTrace> traces;
    w.display.onWrite = [&] {
        traces["display"].steps.push_back(std::to_string(w.clock.now) + " line " + std::to_string(w.display.received.size()));
    };
    w.courtesy.onWrite = [&] {
        traces["preconto"].steps.push_back(std::to_string(w.clock.now) + " line " + std::to_string(w.courtesy.received.size()));
    };
    std::string job;
    for (int line = 1; line <= 40; ++line) job += std::string("N21:Riga ") + std::to_string(line) + " ......................... 1,00\r\n";
    // Gestaro's drops, each at its time.
    std::vector<std::pair<std::int64_t, std::function<void()>>> drops = {
        {0, [&] { w.folder.write("Gestaro\\scontrino.txt", "receipt"); }},
        {40, [&] { w.folder.write("CortGestaro\\preconto.txt", job); }},
        {120, [&] { w.folder.write("Display.txt", "Primo\r\n"); }},
        {130, [&] { w.folder.write("Display.txt", "Secondo\r\n"); }},
        {900, [&] { w.folder.write("Display.txt", "Terzo\r\nTotale 3,00\r\n"); }},
        {2600, [&] { w.folder.write("CortGestaro\\preconto.txt", job); }},
    };
    std::size_t nextDrop = 0;
    std::size_t startsSeen = 0;
    const std::int64_t until = 50 + 102 * 50 + 200;
    while (w.clock.now <= until) {
        while (nextDrop < drops.size() && drops[nextDrop].first <= w.clock.now) drops[nextDrop++].second();
        const auto due = w.app.prossimaScadenza();
        const std::int64_t nextTime = std::min(due.value_or(until + 1), nextDrop < drops.size() ? drops[nextDrop].first : until + 1);
        if (nextTime > until) break;
        if (nextTime > w.clock.now) w.clock.now = nextTime;
        w.app.esegui();
        for (; startsSeen < w.process.started.size(); ++startsSeen)
            traces["fiscal"].steps.push_back(std::to_string(w.clock.now) + " driver started");
    }
    const auto bytes = w.folder.files().readAll(w.folder / "MF.log");
    if (bytes) traces["fiscal"].steps.push_back(*bytes);
    const auto log = w.folder.files().readAll(w.folder / "Pontix.log");
    for (const auto& [device, file] : {std::pair{"fiscal", "scontrino.txt"}, {"display", "Display.txt"}, {"preconto", "preconto.txt"}})
        for (const std::string& line : linesNaming(log ? *log : "", file)) traces[device].steps.push_back(line);
    traces["display"].steps.push_back("bytes " + w.display.received);
    traces["preconto"].steps.push_back("bytes " + w.courtesy.received);
    traces["fiscal"].steps.push_back(std::string("in flight at the end: ") + (w.folder.exists("IN\\scontrino.txt") ? "yes" : "no"));
    // Each run has a folder of its own.
    for (auto& [device, trace] : traces)
        for (std::string& step : trace.steps)
            for (std::size_t at; (at = step.find(w.folder.path())) != std::string::npos;)
                step.replace(at, w.folder.path().size(), "<cartella>");
    return traces;
}

// Side by side, with their waits overlapping, each device takes the same steps at the same times,
// writes the same bytes and the same log lines as when it works alone.
TEST(DeviceLanes, EachDeviceDoesBesideTheOthersExactlyWhatItDoesAlone) {
    const auto together = workOf(true, true, true);
    const auto fiscal = workOf(true, false, false);
    const auto display = workOf(false, true, false);
    const auto preconto = workOf(false, false, true);
    EXPECT_EQ(together.at("fiscal"), fiscal.at("fiscal"));
    EXPECT_EQ(together.at("display"), display.at("display"));
    EXPECT_EQ(together.at("preconto"), preconto.at("preconto"));
    // The scenario is what it says: the silent driver's wait ran to its end, both pre-bills went in
    // pieces, and the display showed a text while a pre-bill was on its line.
    EXPECT_EQ(together.at("fiscal").steps.front(), "50 driver started");
    EXPECT_NE(together.at("fiscal").steps.at(1).find("non ha generato file di output"), std::string::npos);
    EXPECT_GT(together.at("preconto").steps.size(), 40u);
    EXPECT_GE(together.at("display").steps.size(), 4u);
}

// A save while the display waits its delay after a text, that gives it another port: the delay
// runs to its end, and the next text goes to the new port.
TEST_F(DeviceLanesTest, ASaveDuringTheDisplayDelayCountsFromTheNextText) {
    start();
    std::vector<std::pair<std::int64_t, int>> writes;  // when, on which port
    w.display.onWrite = [&] { writes.emplace_back(w.clock.now, w.display.portNumber()); };
    w.folder.write("Display.txt", "Primo\r\n");
    runUntil(60);  // shown at the first look, at 50, then 20 of delay
    ASSERT_TRUE(shown("Primo"));
    w.form().setText(display::campi::DLY_com, "3");
    w.app.cmdSalva_Click();
    ASSERT_EQ(w.cfgDisplay().Display_COM, "3");
    w.folder.write("Display.txt", "Secondo\r\n");
    runUntil(50 + 20 + 50 - 1);
    EXPECT_FALSE(shown("Secondo"));
    runUntil(50 + 20 + 50);  // the delay ended at 70, the next look one interval later
    EXPECT_TRUE(shown("Secondo"));
    EXPECT_EQ(writes, (std::vector<std::pair<std::int64_t, int>>{{50, 1}, {120, 3}}));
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

// The installer's close now, as the window passes it on: how long the jobs in hand may still take,
// and then the close once they are done. From then on the program ends within that time, and no
// device starts anything new: a job dropped now stays where Gestaro put it.
std::int64_t closeNow(World& w) {
    const std::int64_t bound = w.app.chiusuraInArrivo();
    w.app.chiudiAFineLavoro();
    w.folder.write("Gestaro\\dopo.txt", "later");
    w.folder.write("Display.txt", "Arrivederci\r\n");
    return bound;
}

// A receipt whose driver never answers, with steps of 2 s: its 102 steps take longer than the
// installer's usual two minutes. The close tells how long they may still take from the step they
// are at, and the receipt still has all of them.
TEST_F(DeviceLanesTest, TheCloseTellsHowLongASilentDriversStepsMayStillTake) {
    start("", "200");
    w.process.endAtOnce = false;
    w.folder.write("Gestaro\\scontrino.txt", "receipt");
    const std::int64_t closed = 50 + 10 * 200 + 100;  // half-way through the eleventh step
    runUntil(closed);
    ASSERT_EQ(w.process.started.size(), 1u);
    const std::int64_t bound = closeNow(w);
    // The 92 steps from this one on, less what is gone of it, and the removal of the driver's
    // answer, were it to come at the last moment.
    EXPECT_EQ(bound, 92 * 200 - 100 + fiscal::kAttesaRispostaBloccata + fiscal::kPassoRiprova);
    runUntil(50 + 102 * 200 - 1);
    EXPECT_FALSE(w.shell.unloaded);
    EXPECT_TRUE(inFlight("scontrino.txt"));
    runUntil(closed + bound);
    EXPECT_TRUE(w.shell.unloaded);
    EXPECT_NE(fiscalLog().find("File scontrino: "), std::string::npos) << "the receipt had all its steps";
    EXPECT_EQ(w.process.started.size(), 1u);
    EXPECT_TRUE(w.folder.exists("Gestaro\\dopo.txt"));
    EXPECT_FALSE(shown("Arrivederci"));
}

// The resident driver that never takes its input file: at most seven steps for a receipt.
TEST_F(DeviceLanesTest, TheCloseTellsHowLongAResidentDriversStepsMayStillTake) {
    start("", "300");
    w.cfgMisuratore().MF_Prot = fiscal::kProtCasioDitron;
    w.folder.write("MF_File.txt", "the receipt before, never taken");
    w.folder.write("Gestaro\\scontrino.txt", "receipt");
    runUntil(50 + 2 * 300);
    const std::int64_t bound = closeNow(w);
    EXPECT_EQ(bound, 5 * 300);
    runUntil(50 + 2 * 300 + bound);
    EXPECT_TRUE(w.shell.unloaded);
    EXPECT_NE(fiscalLog().find("Invio file annullato: "), std::string::npos);
}

// A display text in its delay: what is left of the delay; with nothing in hand, nothing.
TEST_F(DeviceLanesTest, TheCloseTellsWhatIsLeftOfTheDisplayDelayAndNothingWhenIdle) {
    start("", "50", "3000");
    w.folder.write("Display.txt", "Totale 4,00\r\n");
    runUntil(1050);
    ASSERT_TRUE(shown("Totale 4,00"));
    const std::int64_t bound = closeNow(w);
    EXPECT_EQ(bound, 2000);
    runUntil(1050 + bound);
    EXPECT_TRUE(w.shell.unloaded);
    EXPECT_FALSE(shown("Arrivederci"));

    World idle;
    idle.app.Form_Load();
    EXPECT_EQ(closeNow(idle), 0);
    EXPECT_TRUE(idle.shell.unloaded);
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

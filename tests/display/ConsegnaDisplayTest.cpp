#include "display/ConsegnaDisplay.h"
#include "display/DispositivoDisplay.h"
#include "display/ImpostazioniDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Locale.h"
#include "support/FailureHook.h"
#include "support/ForwardingFiles.h"
#include "support/ProgramLoop.h"
#include "support/TestFolder.h"
#include "support/TestServices.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/Owned.h"
#endif

namespace pontix::testing {
namespace {

// The real file service of the temporary folder, except that a file can be marked as still
// held by its writer: it exists, but cannot be opened, moved or deleted; or as still open with
// every sharing allowed: it can be renamed, read and deleted, but not taken.
class HeldFiles final : public ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;
    std::set<std::string> held;
    std::set<std::string> openSharing;

    bool rename(const std::string& from, const std::string& to) override {
        return !held.count(from) && ForwardingFiles::rename(from, to);
    }
    bool takeClosed(const std::string& from, const std::string& to) override {
        return !held.count(from) && !openSharing.count(from) && ForwardingFiles::takeClosed(from, to);
    }
    bool remove(const std::string& p) override {
        if (onRemove) onRemove();
        return !held.count(p) && ForwardingFiles::remove(p);
    }
    std::function<void()> onRemove;  // once a text is shown, just before its file goes
    std::optional<std::string> readAll(const std::string& p) override {
        if (held.count(p)) return std::nullopt;
        auto bytes = ForwardingFiles::readAll(p);
        if (onRead) onRead();
        return bytes;
    }
    std::function<void()> onRead;  // once a text is read
};

class ConsegnaDisplayTest : public ::testing::Test {
protected:
    ConsegnaDisplayTest() {
        cfg.Display_Active = true;
        cfg.Display_File = file();
        cfg.Display_Type = "ASEM";
    }

    std::string file() const { return folder / "Display.txt"; }
    void drop(const std::string& bytes) { folder.write("Display.txt", bytes); }
    bool fileLeft() { return folder.exists("Display.txt"); }
    void show(const std::string& type, const std::string& bytes) {
        cfg.Display_Type = type;
        drop(bytes);
        testing::runToEnd(clock, output.LanciaFileDLY());
    }

    TestFolder folder;
    HeldFiles files{folder.files()};
    TestServices doubles;
    FakeClock& clock = doubles.clock;
    RecordingSerialPort& display = doubles.display;
    core::Context context{doubles.services(files), core::SystemPaths{folder.path()}};
    display::ConfigurazioneDisplay cfg;
    display::ConsegnaDisplay output{context, cfg};
};

const std::string kEsc = "\x1b";
// A text longer than the piece a line of "9600,N,8,1" takes at a time, and its ASEM bytes.
constexpr std::size_t kPezzo = 48;
const std::string kPiuDiUnPezzo = "L1\r\nRiga 2\r\nRiga 3\r\nRiga 4\r\nRiga 5\r\nRiga 6\r\n";
const std::string kPiuDiUnPezzoIncorniciato = kEsc + "QAL1\r" + kEsc + "QBRiga 2\r" + kEsc + "QBRiga 3\r" + kEsc +
                                              "QBRiga 4\r" + kEsc + "QBRiga 5\r" + kEsc + "QBRiga 6\r";
const std::string k25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
const std::string k45 = k25 + "abcdefghijklmnopqrst";

struct Case {
    const char* name;
    const char* type;
    std::string file;
    std::string expected;
    bool leftOpen;
};

const Case kCases[] = {
    {"AsemTwoLines", "ASEM", "L1\r\nL2\r\n", kEsc + "QAL1\r" + kEsc + "QBL2\r", true},
    {"AsemCutsAtTwenty", "ASEM", k25 + "\r\n" + k25 + "\r\n",
     kEsc + "QA" + k25.substr(0, 20) + "\r" + kEsc + "QB" + k25.substr(0, 20) + "\r", true},
    {"AsemLaterLinesAllOnTheLowerRow", "ASEM", "L1\r\nL2\r\nL3\r\n",
     kEsc + "QAL1\r" + kEsc + "QBL2\r" + kEsc + "QBL3\r", true},
    {"WincorCursorPositionsWithoutCr", "WINCOR-NIXDORF", "L1\r\nL2\r\n" ,
     kEsc + "[1;1HL1" + kEsc + "[2;1HL2", false},
    {"WincorCutsAtTwenty", "WINCOR-NIXDORF", k25 + "\r\n" + k25,
     kEsc + "[1;1H" + k25.substr(0, 20) + kEsc + "[2;1H" + k25.substr(0, 20), false},
    {"KubeFirstFortyOfTheFirstLineOnly", "KUBE-D", k45 + "\r\nL2\r\n", k45.substr(0, 40), true},
    {"Cd101", "CD1-01", "L1\r\nL2\r\n", kEsc + "F AL1\r" + kEsc + "F BL2\r", true},
    {"PoslineFirstLineNineteen", "POSLINE", k25 + "\r\n" + k25 + "\r\n",
     kEsc + "A" + k25.substr(0, 19) + "\r" + kEsc + "B" + k25.substr(0, 20) + "\r", true},
    {"ShortLinesAreNotFilled", "ASEM", "a\r\n\r\n", kEsc + "QAa\r" + kEsc + "QB\r", true},
    {"EmptyFileSendsNothing", "ASEM", "", "", true},
    {"LoneCrEndsALine", "ASEM", "L1\rL2", kEsc + "QAL1\r" + kEsc + "QBL2\r", true},
    {"LoneLfBelongsToTheLine", "ASEM", "L1\nL2\r\n", kEsc + "QAL1\nL2\r", true},
    {"NoFinalLineEnd", "POSLINE", "L1\r\nL2", kEsc + "AL1\r" + kEsc + "BL2\r", true},
    {"NulAndHighBytesPassUnchanged", "ASEM", std::string("a\0b\r\n\x80 caff\xE8\r\n", 14),
     kEsc + "QA" + std::string("a\0b", 3) + "\r" + kEsc + "QB\x80 caff\xE8\r", true},
};

TEST_F(ConsegnaDisplayTest, FramesEachModelOnItsPort) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        display.received.clear();
        display.close();
        show(c.type, c.file);
        EXPECT_EQ(display.received, c.expected);
        EXPECT_EQ(display.isOpen(), c.leftOpen);
        EXPECT_FALSE(fileLeft());
    }
}

TEST_F(ConsegnaDisplayTest, AFileRewrittenWhileItIsShownStaysForTheNextTick) {
    display.onWrite = [&] {
        display.onWrite = nullptr;
        drop("NUOVO\r\n");
    };
    show("ASEM", "VECCHIO\r\n");
    EXPECT_EQ(display.received, kEsc + "QAVECCHIO\r");
    ASSERT_TRUE(fileLeft());
    testing::runToEnd(clock, output.LanciaFileDLY());
    EXPECT_EQ(display.received, kEsc + "QAVECCHIO\r" + kEsc + "QANUOVO\r");
    EXPECT_FALSE(fileLeft());
}

TEST_F(ConsegnaDisplayTest, WincorClosesAnOpenPortAndOpensItForEachFile) {
    display.open();
    display.events.clear();
    show("WINCOR-NIXDORF", "L1\r\n");
    EXPECT_EQ(display.events, (std::vector<std::string>{"close", "open", "close"}));
    show("WINCOR-NIXDORF", "L2\r\n");
    EXPECT_EQ(display.received, kEsc + "[1;1HL1" + kEsc + "[1;1HL2");
}

TEST_F(ConsegnaDisplayTest, OtherModelsOpenThePortOnceAndKeepIt) {
    for (const char* type : {"ASEM", "KUBE-D", "CD1-01", "POSLINE"}) {
        SCOPED_TRACE(type);
        display.close();
        display.events.clear();
        show(type, "L1\r\n");
        show(type, "L2\r\n");
        EXPECT_EQ(display.events, std::vector<std::string>{"open"});
        EXPECT_TRUE(display.isOpen());
    }
}

TEST_F(ConsegnaDisplayTest, AModelNotServedLeavesFileAndPortAloneButStillWaits) {
    cfg.Display_Delay = 20;
    for (const char* type : {"NON PRESENTE", "asem", "", "0"}) {
        SCOPED_TRACE(type);
        clock.waits.clear();
        show(type, "L1\r\n");
        EXPECT_TRUE(fileLeft());
        EXPECT_TRUE(display.events.empty());
        EXPECT_EQ(clock.waits, std::vector<std::int64_t>{20});
    }
}

TEST_F(ConsegnaDisplayTest, WaitsTheDisplayDelayAfterTheFile) {
    cfg.Display_Delay = 5;
    clock.onWait = [&] { EXPECT_EQ(display.received, kEsc + "QAL1\r"); };
    show("ASEM", "L1\r\n");
    EXPECT_EQ(clock.now, 5);

    cfg.Display_Delay = 0;
    clock.waits.clear();
    show("ASEM", "L2\r\n");
    EXPECT_TRUE(clock.waits.empty());
}

// A text that did not reach the display stays where Gestaro put it and is shown once the port
// takes bytes again (or replaced by a newer text from Gestaro meanwhile).
TEST_F(ConsegnaDisplayTest, ATextThatDidNotReachThePortStaysForTheNextTick) {
    display.canOpen = false;
    show("ASEM", "kept\r\n");
    EXPECT_EQ(display.received, "");
    EXPECT_TRUE(fileLeft());

    display.canOpen = true;
    testing::runToEnd(clock, output.LanciaFileDLY());
    EXPECT_EQ(display.received, kEsc + "QAkept\r");
    EXPECT_FALSE(fileLeft());
}

// Gestaro puts its next text in place (written aside and renamed in) at any moment, also
// between the last look at the file and its delete: the newer text is never the one deleted.
TEST_F(ConsegnaDisplayTest, ATextWrittenAsTheShownOneGoesIsKept) {
    files.onRemove = [&] {
        files.onRemove = nullptr;
        folder.write("Display.txt.new", "NUOVO\r\n");
        folder.files().remove(file());  // renamed in over whatever is there
        ASSERT_TRUE(folder.files().rename(folder / "Display.txt.new", file()));
    };
    show("ASEM", "VECCHIO\r\n");
    ASSERT_TRUE(fileLeft());
    testing::runToEnd(clock, output.LanciaFileDLY());
    EXPECT_EQ(display.received, kEsc + "QAVECCHIO\r" + kEsc + "QANUOVO\r");
    EXPECT_FALSE(fileLeft());
}

// A text a run left half shown when it ended is shown again at the next tick, unless Gestaro
// has written a newer one since; either way the text in the way goes.
TEST_F(ConsegnaDisplayTest, ATextLeftHalfShownIsShownAgainUnlessANewerOneCame) {
    struct Case {
        const char* name;
        bool newer;
        std::string expected;
    };
    for (const Case& c : {Case{"alone", false, kEsc + "QAMEZZO\r"}, Case{"newer text", true, kEsc + "QANUOVO\r"}}) {
        SCOPED_TRACE(c.name);
        display.received.clear();
        folder.write("Display.txt.in mostra", "MEZZO\r\n");
        if (c.newer) drop("NUOVO\r\n");
        testing::runToEnd(clock, output.LanciaFileDLY());
        EXPECT_EQ(display.received, c.expected);
        EXPECT_FALSE(fileLeft());
        EXPECT_FALSE(folder.exists("Display.txt.in mostra"));
    }
}

// A text held back by its port that Gestaro replaced meanwhile gives way to the newer one.
TEST_F(ConsegnaDisplayTest, ATextHeldBackByItsPortGivesWayToANewerOne) {
    display.canOpen = false;
    files.onRead = [&] { drop("NUOVO\r\n"); };
    show("ASEM", "VECCHIO\r\n");
    files.onRead = nullptr;
    display.canOpen = true;
    testing::runToEnd(clock, output.LanciaFileDLY());
    EXPECT_EQ(display.received, kEsc + "QANUOVO\r");
    EXPECT_FALSE(fileLeft());
    EXPECT_FALSE(folder.exists("Display.txt.in mostra"));
}

// A line that goes away while a text is on it (the display unplugged): the text cut short is not
// sent again, and its report says it was not shown whole.
TEST_F(ConsegnaDisplayTest, ATextCutShortIsReportedAndNotSentAgain) {
    std::vector<core::Lavoro> reports;
    context.diario.ascolta([&](const core::Lavoro& lavoro) { reports.push_back(lavoro); });
    // The line takes the first piece of the text, then not one byte more.
    display.onWrite = [&] { display.writesRefused = 1000; };
    show("ASEM", kPiuDiUnPezzo);
    display.onWrite = nullptr;
    display.writesRefused = 0;
    EXPECT_EQ(display.received, kPiuDiUnPezzoIncorniciato.substr(0, kPezzo));
    EXPECT_FALSE(fileLeft());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].risultato, core::Risultato::PortaNonAperta);
    EXPECT_EQ(reports[0].dettaglio, "invio interrotto");

    show("ASEM", "L3\r\n");
    EXPECT_EQ(display.received, kPiuDiUnPezzoIncorniciato.substr(0, kPezzo) + kEsc + "QAL3\r");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].risultato, core::Risultato::Mostrato);
}

// A port held open across a display unplugged and plugged in again has a stale handle, which
// takes not one byte: the port is opened afresh and the whole text goes once more. A port that
// still takes nothing keeps the text, as one that would not open.
TEST_F(ConsegnaDisplayTest, ATextOfWhichNothingReachedTheLineIsTriedOnceMoreOnAFreshPort) {
    struct Case {
        const char* type;
        int refused;
        std::string shown;
        std::vector<std::string> events;
        bool kept;
    };
    const std::string asem = kEsc + "QAL1\r" + kEsc + "QBL2\r";
    const std::string wincor = kEsc + "[1;1HL1" + kEsc + "[2;1HL2";
    const Case cases[] = {
        {"ASEM", 1, asem, {"refused", "close", "open"}, false},
        {"KUBE-D", 1, "L1", {"refused", "close", "open"}, false},
        {"CD1-01", 1, kEsc + "F AL1\r" + kEsc + "F BL2\r", {"refused", "close", "open"}, false},
        {"POSLINE", 1, kEsc + "AL1\r" + kEsc + "BL2\r", {"refused", "close", "open"}, false},
        {"WINCOR-NIXDORF", 1, wincor, {"close", "open", "refused", "close", "open", "close"}, false},
        {"ASEM", 1000, asem, {"refused", "close", "open", "refused"}, true},
        {"WINCOR-NIXDORF", 1000, wincor, {"close", "open", "refused", "close", "open", "refused"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " refused " + std::to_string(c.refused));
        std::vector<core::Lavoro> reports;
        context.diario.ascolta([&](const core::Lavoro& lavoro) { reports.push_back(lavoro); });
        display.setPortNumber(3);
        display.open();
        display.received.clear();
        display.events.clear();
        display.writesRefused = c.refused;
        show(c.type, "L1\r\nL2\r\n");
        EXPECT_EQ(display.received, c.kept ? "" : c.shown);
        EXPECT_EQ(display.events, c.events);
        EXPECT_EQ(fileLeft(), c.kept);
        EXPECT_FALSE(folder.exists("Display.txt.in mostra"));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].risultato, c.kept ? core::Risultato::PortaNonAperta : core::Risultato::Mostrato);
        if (c.kept) {
            EXPECT_EQ(reports[0].dettaglio, "COM3");
            display.writesRefused = 0;
            testing::runToEnd(clock, output.LanciaFileDLY());
            EXPECT_EQ(display.received, c.shown);
            EXPECT_FALSE(fileLeft());
            EXPECT_EQ(reports.back().risultato, core::Risultato::Mostrato);
        }
        display.writesRefused = 0;
        display.close();
    }
}

// A text of which the line took a part before it stopped is not tried again, also when the
// first try took nothing and the fresh port stopped part-way.
// A long text on a line that takes it at its own pace goes in pieces, the display's lane waiting
// while each goes; a save meanwhile that gives the display another port counts from the next
// text: this one goes on whole on its port, the next goes to the new one.
TEST_F(ConsegnaDisplayTest, ASaveWhileATextIsOnItsWayCountsFromTheNextText) {
    cfg.Display_COM = "4";
    cfg.Display_Parametri = "9600,N,8,1";
    display::impostaPortaDisplay(context, cfg);
    display.looksOnItsWay = 1;
    std::vector<int> ports;
    display.onWrite = [&] { ports.push_back(display.portNumber()); };
    cfg.Display_Type = "ASEM";
    drop(kPiuDiUnPezzo + kPiuDiUnPezzo);
    core::Suspension turn;
    core::Task<> shown = output.LanciaFileDLY();
    shown.start(turn);
    std::exchange(turn.resume, {}).resume();
    ASSERT_FALSE(shown.done()) << "the lane waits while the line takes the first piece";
    cfg.Display_COM = "7";  // what a save does
    display::impostaPortaDisplay(context, cfg);
    display.close();
    while (!shown.done()) std::exchange(turn.resume, {}).resume();
    display.onWrite = nullptr;
    display.looksOnItsWay = 0;
    EXPECT_EQ(display.received, kPiuDiUnPezzoIncorniciato + kEsc + "QB" + kPiuDiUnPezzoIncorniciato.substr(3));
    EXPECT_EQ(ports, std::vector<int>(ports.size(), 4));
    EXPECT_GT(ports.size(), 1u);
    EXPECT_EQ(display.portNumber(), 7);
    EXPECT_FALSE(fileLeft());
}

TEST_F(ConsegnaDisplayTest, ATextCutShortOnTheFreshPortIsNotSentAgain) {
    std::vector<core::Lavoro> reports;
    context.diario.ascolta([&](const core::Lavoro& lavoro) { reports.push_back(lavoro); });
    display.open();
    display.writesRefused = 1;
    display.onWrite = [&] { display.writesRefused = 1; };
    show("ASEM", kPiuDiUnPezzo);
    display.onWrite = nullptr;
    EXPECT_EQ(display.received, kPiuDiUnPezzoIncorniciato.substr(0, kPezzo));
    EXPECT_FALSE(fileLeft());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].risultato, core::Risultato::PortaNonAperta);
    EXPECT_EQ(reports[0].dettaglio, "invio interrotto");
}

// Without a port number the display has no port of its own: its texts wait where Gestaro put
// them, nothing is sent to any port, and it is told once, not at every tick.
TEST_F(ConsegnaDisplayTest, ADisplayWithoutAPortKeepsItsTextsAndSaysSoOnce) {
    std::vector<core::Lavoro> reports;
    context.diario.ascolta([&](const core::Lavoro& lavoro) { reports.push_back(lavoro); });
    cfg.Display_Delay = 5;
    display.setPortNumber(0);
    for (const char* type : {"ASEM", "WINCOR-NIXDORF", "KUBE-D"}) {
        SCOPED_TRACE(type);
        show(type, "L1\r\n");
        testing::runToEnd(clock, output.LanciaFileDLY());
        EXPECT_TRUE(fileLeft());
        EXPECT_EQ(folder.read("Display.txt"), "L1\r\n");
    }
    EXPECT_EQ(display.received, "");
    EXPECT_TRUE(display.events.empty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].risultato, core::Risultato::PortaNonImpostata);
    EXPECT_EQ(reports[0].file, "Display.txt");
    EXPECT_EQ(clock.now, 6 * 5) << "the display delay still follows each look";

    display.setPortNumber(2);
    testing::runToEnd(clock, output.LanciaFileDLY());
    EXPECT_EQ(display.received, "L1");
    EXPECT_FALSE(fileLeft());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].risultato, core::Risultato::Mostrato);
}

TEST_F(ConsegnaDisplayTest, AFileStillHeldByItsWriterWaitsForTheNextTick) {
    cfg.Display_Delay = 5;
    files.held.insert(file());
    for (const char* type : {"ASEM", "WINCOR-NIXDORF", "KUBE-D"}) {
        SCOPED_TRACE(type);
        clock.now = 0;
        show(type, "L1\r\n");
        EXPECT_EQ(display.received, "");
        EXPECT_TRUE(fileLeft());
        EXPECT_EQ(clock.now, 5);
    }

    files.held.clear();
    testing::runToEnd(clock, output.LanciaFileDLY());
    EXPECT_EQ(display.received, "L1");
    EXPECT_FALSE(fileLeft());
}

// A writer that shares its open file for reading, writing and deleting lets a rename through:
// the text is still not taken before it is closed, and then shown whole.
TEST_F(ConsegnaDisplayTest, ATextItsWriterStillHasOpenSharingEverythingIsNotShownInPart) {
    drop("L1\r\n");
    files.openSharing.insert(file());
    testing::runToEnd(clock, output.LanciaFileDLY());
    ASSERT_TRUE(files.append(file(), "L2\r\n"));
    testing::runToEnd(clock, output.LanciaFileDLY());
    EXPECT_EQ(display.received, "");
    EXPECT_TRUE(fileLeft());
    EXPECT_FALSE(folder.exists(std::string("Display.txt") + display::kSuffissoInMostra));

    files.openSharing.clear();
    testing::runToEnd(clock, output.LanciaFileDLY());
    EXPECT_EQ(display.received, kEsc + "QAL1\r" + kEsc + "QBL2\r");
    EXPECT_FALSE(fileLeft());
}

// What a look leaves where Gestaro put it keeps the display's lane on the poll interval: its own
// putting back of a text must not wake it again and again.
TEST_F(ConsegnaDisplayTest, ALookSaysWhetherItLeftItsTextWhereGestaroPutIt) {
    struct Left {
        const char* name;
        bool writerHolds;
        bool portOpens;
        bool left;
    };
    const Left kLeft[] = {
        {"shown", false, true, false},
        {"its writer still has it open", true, true, true},
        {"its port would not open", false, false, true},
    };
    for (const Left& c : kLeft) {
        SCOPED_TRACE(c.name);
        drop("L1\r\n");
        if (c.writerHolds) files.openSharing.insert(file());
        display.canOpen = c.portOpens;
        if (!c.portOpens) display.close();  // the port a text before left open went
        testing::runToEnd(clock, output.LanciaFileDLY());
        EXPECT_EQ(output.lasciato(), c.left);
        EXPECT_EQ(fileLeft(), c.left);
        files.openSharing.clear();
        display.canOpen = true;
        testing::runToEnd(clock, output.LanciaFileDLY());
        EXPECT_FALSE(output.lasciato()) << "shown once free";
    }
}

TEST_F(ConsegnaDisplayTest, ALongFileIsSentLineByLineToItsEnd) {
    std::string bytes = std::string(1'000'000, 'x') + "\r\n";
    for (int i = 2; i <= 10'000; ++i) bytes += "riga " + std::to_string(i) + "\r\n";
    show("ASEM", bytes);
    const std::string first = kEsc + "QA" + std::string(20, 'x') + "\r";
    ASSERT_GE(display.received.size(), first.size());
    EXPECT_EQ(display.received.substr(0, first.size()), first);
    const std::string last = kEsc + "QBriga 10000\r";
    EXPECT_EQ(display.received.substr(display.received.size() - last.size()), last);
    std::size_t lowerRows = 0;
    for (std::size_t at = 0; (at = display.received.find(kEsc + "QB", at)) != std::string::npos; ++at)
        ++lowerRows;
    EXPECT_EQ(lowerRows, 9'999u);
    EXPECT_FALSE(fileLeft());
}

#ifdef _WIN32
// The writer holds the file open without sharing it, as a program does while it writes.
TEST_F(ConsegnaDisplayTest, AFileLockedByItsWriterStaysAndIsShownOnceReleased) {
    drop("L1\r\n");
    platform::win32::OwnedFile writer(::CreateFileA(file().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(writer.valid());
    testing::runToEnd(clock, output.LanciaFileDLY());
    EXPECT_EQ(display.received, "");
    EXPECT_TRUE(fileLeft());

    writer.reset();
    testing::runToEnd(clock, output.LanciaFileDLY());
    EXPECT_EQ(display.received, kEsc + "QAL1\r");
    EXPECT_FALSE(fileLeft());
}

// The writer shares its open file for everything, as a rename would go through; it writes its
// text in two steps.
TEST_F(ConsegnaDisplayTest, ATextWrittenThroughAFullySharedHandleIsShownOnlyOnceClosed) {
    platform::win32::OwnedFile writer(::CreateFileA(file().c_str(), GENERIC_WRITE,
                                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(writer.valid());
    const auto write = [&](const std::string& bytes) {
        DWORD written = 0;
        return ::WriteFile(writer.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size();
    };
    ASSERT_TRUE(write("L1\r\n"));
    testing::runToEnd(clock, output.LanciaFileDLY());
    EXPECT_EQ(display.received, "");
    EXPECT_TRUE(fileLeft());

    ASSERT_TRUE(write("L2\r\n"));
    writer.reset();
    testing::runToEnd(clock, output.LanciaFileDLY());
    EXPECT_EQ(display.received, kEsc + "QAL1\r" + kEsc + "QBL2\r");
    EXPECT_FALSE(fileLeft());
}
#endif

}  // namespace
}  // namespace pontix::testing

namespace pontix::testing {
namespace {

// What the history and the tray are told of a display file: shown, or held back by its port
// (tried again at every tick while the port stays closed).
TEST_F(ConsegnaDisplayTest, EachFileIsReportedShownOrHeldByItsPort) {
    std::vector<core::Lavoro> reported;
    context.diario.ascolta([&](const core::Lavoro& l) { reported.push_back(l); });
    display.setPortNumber(3);
    display.canOpen = false;
    show("ASEM", "L1\r\n");
    testing::runToEnd(clock, output.LanciaFileDLY());
    display.canOpen = true;
    testing::runToEnd(clock, output.LanciaFileDLY());
    ASSERT_EQ(reported.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(reported[i].dispositivo, &display::kDispositivoDisplay);
        EXPECT_EQ(reported[i].file, "Display.txt");
        EXPECT_EQ(reported[i].risultato, core::Risultato::PortaNonAperta);
        EXPECT_EQ(reported[i].dettaglio, "COM3");
    }
    EXPECT_EQ(reported[2].risultato, core::Risultato::Mostrato);
    EXPECT_FALSE(fileLeft());
}

}  // namespace
}  // namespace pontix::testing

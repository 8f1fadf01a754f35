// The display output on a real serial line: a socat pty pair stands for the display, and the
// test reads what reaches its far end. On the host the program writes through termios; in the
// Windows build it writes through the Windows serial code to COM ports that Wine maps to the
// ptys (display_line_wine.sh sets that up and names the ports in PONTIX_DISPLAY_LINES).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>

#include "core/Context.h"
#include "core/Corsie.h"
#include "core/Impostazioni.h"
#include "display/ConsegnaDisplay.h"
#include "display/ImpostazioniDisplay.h"
#include "platform/Locale.h"
#include "support/ProgramLoop.h"
#include "support/TestServices.h"
#include "support/TestFolder.h"

#include "SerialLines.h"

namespace pontix::testing {
namespace {

class DisplayLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!lines.ready()) GTEST_SKIP() << "no COM ports mapped to a socat line";
        port = lines.newPort();
        context = std::make_unique<core::Context>(
            doubles.services(folder.files(), {.clock = &clock, .display = port.get()}),
            core::SystemPaths{folder.path()});
        context->cfg.IniPath = folder / "_Pontix.ini";
        useSettings("ASEM", lines.a().port, "9600,N,8,1");
        output = std::make_unique<display::ConsegnaDisplay>(*context, cfg);
    }

    // Saved as the window saves them, then loaded as at start-up.
    void useSettings(const std::string& type, int com, const std::string& parametri) {
        folder.write("_Pontix.ini", "[VARIE]\r\nDisplay_Active=-1\r\nDisplay_Type=" + type +
                                        "\r\nDisplay_COM=" + std::to_string(com) +
                                        "\r\nDisplay_Parametri=" + parametri +
                                        "\r\nDisplay_File=" + (folder / "Display.txt") +
                                        "\r\nDisplay_Delay=0\r\n");
        std::vector<std::string> avvisi;
        display::ImpostazioniDisplay(*context, cfg).carica(avvisi);
    }
    void show(const std::string& bytes) {
        folder.write("Display.txt", bytes);
        testing::runToEnd(clock, output->LanciaFileDLY());
    }
    bool fileLeft() { return folder.exists("Display.txt"); }

    TestFolder folder;
    FakeClock clock;
    TestServices doubles;
    Lines lines;
    std::unique_ptr<platform::SerialPort> port;
    std::unique_ptr<core::Context> context;
    display::ConfigurazioneDisplay cfg;
    std::unique_ptr<display::ConsegnaDisplay> output;
};

const std::string kEsc = "\x1b";

struct Case {
    const char* type;
    std::string file;
    std::string expected;
};

const Case kCases[] = {
    {"ASEM", "L1\r\nL2\r\n", kEsc + "QAL1\r" + kEsc + "QBL2\r"},
    {"WINCOR-NIXDORF", "Totale\r\nEuro 12,50\r\n", kEsc + "[1;1HTotale" + kEsc + "[2;1HEuro 12,50"},
    {"KUBE-D", std::string(45, 'k') + "\r\nL2\r\n", std::string(40, 'k')},
    {"CD1-01", "L1\r\nL2\r\nL3", kEsc + "F AL1\r" + kEsc + "F BL2\r" + kEsc + "F BL3\r"},
    {"POSLINE", "01234567890123456789xx\r\n01234567890123456789xx\r\n",
     kEsc + "A0123456789012345678\r" + kEsc + "B01234567890123456789\r"},
    {"ASEM", "Caff\xE8 \x80 1,20\rPi\xF9", kEsc + "QACaff\xE8 \x80 1,20\r" + kEsc + "QBPi\xF9\r"},
    {"ASEM", std::string("a\0b\r\n", 5), kEsc + "QA" + std::string("a\0b", 3) + "\r"},
};

TEST_F(DisplayLineTest, EveryModelPutsItsFramingOnTheLine) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        useSettings(c.type, lines.a().port, "9600,N,8,1");
        show(c.file);
        EXPECT_EQ(lines.a().read(c.expected.size()), c.expected);
        EXPECT_FALSE(fileLeft());
    }
}

TEST_F(DisplayLineTest, ATextForAPortThatDoesNotExistWaitsForThePort) {
    useSettings("ASEM", 99, "9600,N,8,1");
    show("kept\r\n");
    EXPECT_FALSE(port->isOpen());
    EXPECT_TRUE(fileLeft());

    useSettings("ASEM", lines.a().port, "9600,N,8,1");
    testing::runToEnd(clock, output->LanciaFileDLY());
    EXPECT_EQ(lines.a().read(8), kEsc + "QAkept\r");
    EXPECT_FALSE(fileLeft());
}

TEST_F(DisplayLineTest, ATextForAPortHeldByAnotherProgramWaitsForThePort) {
    auto other = lines.newPort();
    other->setPortNumber(lines.a().port);
    ASSERT_TRUE(other->open());
#ifdef _WIN32
    // Windows keeps a COM port to its first opener; Wine does not.
    auto second = lines.newPort();
    second->setPortNumber(lines.a().port);
    if (second->open()) GTEST_SKIP() << "this platform lets a second program open a COM port";
#endif
    show("kept\r\n");
    EXPECT_FALSE(port->isOpen());
    EXPECT_TRUE(fileLeft());

    other->close();
    testing::runToEnd(clock, output->LanciaFileDLY());
    EXPECT_EQ(lines.a().read(8), kEsc + "QAkept\r");
    EXPECT_FALSE(fileLeft());
}

TEST_F(DisplayLineTest, ALongFileReachesTheLineToItsLastLine) {
    std::string file = std::string(1'000'000, 'x') + "\r\n";
    std::string expected = kEsc + "QA" + std::string(20, 'x') + "\r";
    for (int i = 2; i <= 10'000; ++i) {
        const std::string text = "riga " + std::to_string(i);
        file += text + (i % 3 == 0 ? "\r" : "\r\n");
        expected += kEsc + "QB" + text + "\r";
    }
    // The display takes the bytes while they are written, as a real one does.
    auto received = std::async(std::launch::async, [&] { return lines.a().read(expected.size()); });
    show(file);
    EXPECT_EQ(received.get(), expected);
    EXPECT_FALSE(fileLeft());

    show("next\r\n");
    EXPECT_EQ(lines.a().read(8), kEsc + "QAnext\r");
}

// The same for a text of several megabytes shown as the program shows it, a lane beside others:
// it goes in many turns, another lane goes on meanwhile, and the line gets it whole.
TEST_F(DisplayLineTest, ALongTextGoesInTurnsWithTheOthersGoingOnAndReachesTheLineWhole) {
    std::string file, expected;
    for (int i = 1; file.size() < 4'000'000; ++i) {
        const std::string text = "Riga " + std::to_string(i) + " del testo lungo";
        file += text + "\r\n";
        expected += kEsc + (i == 1 ? "QA" : "QB") + text.substr(0, 20) + "\r";
    }
    folder.write("Display.txt", file);
    auto received = std::async(std::launch::async, [&] { return lines.a().read(expected.size()); });
    bool over = false;
    int othersWhileSent = 0;
    core::Corsie lanes(clock);
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-capturing-lambda-coroutines): the lane keeps the lambda while its look runs
    lanes.aggiungi("Display", {[&]() -> core::Task<> {
        if (over) co_return;
        co_await output->LanciaFileDLY();
        over = true;
    }}, 1);
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-capturing-lambda-coroutines): the lane keeps the lambda while its look runs
    lanes.aggiungi("altro", {[&]() -> core::Task<> {
        if (!over) ++othersWhileSent;
        co_return;
    }}, 1);
    for (int turn = 0; !over && turn < 10'000'000; ++turn) {
        // Time goes on between two turns of the program's loop, as it does on the wall.
        clock.now = std::max(lanes.prossimaScadenza().value_or(clock.now), clock.now + 1);
        lanes.esegui();
    }
    EXPECT_TRUE(over);
    EXPECT_EQ(received.get(), expected);
    EXPECT_FALSE(fileLeft());
    EXPECT_GT(othersWhileSent, 100) << "another lane had its turns while the text was on its way";
}

TEST_F(DisplayLineTest, NewPortSettingsTakeEffectAtTheNextFile) {
    show("on A\r\n");
    EXPECT_EQ(lines.a().read(8), kEsc + "QAon A\r");
    ASSERT_TRUE(port->isOpen());

    useSettings("ASEM", lines.a().port, "9600,N,8,1");
    EXPECT_TRUE(port->isOpen()) << "a load that changes nothing keeps the port";

    useSettings("ASEM", lines.b().port, "9600,N,8,1");
    EXPECT_FALSE(port->isOpen());
    show("on B\r\n");
    EXPECT_EQ(lines.b().read(8), kEsc + "QAon B\r");

    useSettings("ASEM", lines.b().port, "9600,O,8,1");
    EXPECT_FALSE(port->isOpen());
    show("odd\r\n");
    EXPECT_EQ(lines.b().read(7), kEsc + "QAodd\r");
    EXPECT_EQ(port->settings(), "9600,O,8,1");
}

#ifndef _WIN32
// The display unplugged and plugged in again while its port stays open: the first text after it
// takes not one byte on the old handle, and reaches the display on the port opened afresh.
TEST_F(DisplayLineTest, TheFirstTextAfterTheDisplayCameBackIsShown) {
    struct Model {
        const char* type;
        std::string before, after;
    };
    const Model models[] = {
        {"ASEM", kEsc + "QAprima\r", kEsc + "QAdopo\r"},
        {"KUBE-D", "prima", "dopo"},
        {"CD1-01", kEsc + "F Aprima\r", kEsc + "F Adopo\r"},
        {"POSLINE", kEsc + "Aprima\r", kEsc + "Adopo\r"},
    };
    for (const Model& m : models) {
        SCOPED_TRACE(m.type);
        useSettings(m.type, lines.a().port, "9600,N,8,1");
        show("prima\r\n");
        EXPECT_EQ(lines.a().read(m.before.size()), m.before);
        ASSERT_TRUE(port->isOpen()) << "these models keep their port open";

        lines.a().replug();
        show("dopo\r\n");
        EXPECT_EQ(lines.a().read(m.after.size()), m.after);
        EXPECT_FALSE(fileLeft());
        EXPECT_TRUE(port->isOpen());
    }
}
#endif

#ifdef _WIN32
TEST_F(DisplayLineTest, AFileLockedByItsWriterIsShownOnceReleased) {
    folder.write("Display.txt", "L1\r\n");
    const std::string path = folder / "Display.txt";
    platform::win32::OwnedFile writer(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(writer.valid());
    testing::runToEnd(clock, output->LanciaFileDLY());
    EXPECT_TRUE(fileLeft());
    writer.reset();
    testing::runToEnd(clock, output->LanciaFileDLY());
    EXPECT_EQ(lines.a().read(6), kEsc + "QAL1\r");
    EXPECT_FALSE(fileLeft());
}
#endif

}  // namespace
}  // namespace pontix::testing

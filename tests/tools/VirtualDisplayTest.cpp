// The virtual display reads back what the display output frames: each model's bytes, made by
// the real output routine from a display file, show the two rows a real display would show.
#include "tools/virtual-display/SchermoVirtuale.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/Context.h"
#include "display/ConsegnaDisplay.h"
#include "support/ProgramLoop.h"
#include "support/TestFolder.h"
#include "support/TestServices.h"

namespace pontix::testing {
namespace {

class VirtualDisplayTest : public ::testing::Test {
protected:
    VirtualDisplayTest() {
        cfg.Display_Active = true;
        cfg.Display_File = folder / "Display.txt";
    }

    // The bytes the display output sends for `file` as a display of `type`.
    std::string framed(const std::string& type, const std::string& file) {
        cfg.Display_Type = type;
        doubles.display.received.clear();
        folder.write("Display.txt", file);
        testing::runToEnd(doubles.clock, output.LanciaFileDLY());
        return doubles.display.received;
    }

    TestFolder folder;
    TestServices doubles;
    core::Context context{doubles.services(folder.files()), core::SystemPaths{folder.path()}};
    display::ConfigurazioneDisplay cfg;
    display::ConsegnaDisplay output{context, cfg};
};

using Righe = std::array<std::string, 2>;
const std::string k25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
const std::string k45 = k25 + "abcdefghijklmnopqrst";

struct Case {
    const char* name;
    const char* type;
    std::string file;
    Righe expected;
};

const Case kCases[] = {
    {"Asem", "ASEM", "Buongiorno\r\nTotale \x80 12,50\r\n", {"Buongiorno", "Totale \x80 12,50"}},
    {"Wincor", "WINCOR-NIXDORF", "Buongiorno\r\nTotale 12,50\r\n", {"Buongiorno", "Totale 12,50"}},
    {"Cd101", "CD1-01", "Buongiorno\r\nTotale 12,50\r\n", {"Buongiorno", "Totale 12,50"}},
    {"Posline", "POSLINE", "Buongiorno\r\nTotale 12,50\r\n", {"Buongiorno", "Totale 12,50"}},
    {"KubeTakesFortyOverBothRows", "KUBE-D", k45 + "\r\nL2\r\n", {k45.substr(0, 20), k45.substr(20, 20)}},
    {"KubeShortLineOnTheUpperRow", "KUBE-D", "Buongiorno\r\nL2\r\n", {"Buongiorno", ""}},
    {"PoslineUpperRowNineteen", "POSLINE", k25 + "\r\n" + k25 + "\r\n", {k25.substr(0, 19), k25.substr(0, 20)}},
    {"WincorCutAtTwenty", "WINCOR-NIXDORF", k25 + "\r\n" + k25, {k25.substr(0, 20), k25.substr(0, 20)}},
    {"LaterLinesEndOnTheLowerRow", "ASEM", "L1\r\nL2\r\nL3\r\n", {"L1", "L3"}},
    {"OneLineLeavesTheLowerRowEmpty", "CD1-01", "Solo\r\n", {"Solo", ""}},
};

TEST_F(VirtualDisplayTest, ShowsTheRowsOfEachModelsFraming) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const display::Modello* modello = display::modelloDi(c.type);
        ASSERT_NE(modello, nullptr);
        tools::SchermoVirtuale schermo(*modello);
        schermo.mostra(framed(c.type, c.file));
        EXPECT_EQ(schermo.righe(), c.expected);
    }
}

// A row shown with a line end replaces the old row; a bare cursor position writes over it, so
// what a longer old text had beyond the new one stays on the glass.
TEST_F(VirtualDisplayTest, ANewFrameReplacesOrOverwritesAsTheModelDoes) {
    struct Sequence {
        const char* type;
        Righe expected;
    };
    const Sequence sequences[] = {
        {"ASEM", {"Due", "Riga"}},
        {"POSLINE", {"Due", "Riga"}},
        {"WINCOR-NIXDORF", {"Duema lunga", "Rigando"}},
        {"KUBE-D", {"Due", ""}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.type);
        tools::SchermoVirtuale schermo(*display::modelloDi(s.type));
        schermo.mostra(framed(s.type, "Prima lunga\r\nSecondo\r\n"));
        schermo.mostra(framed(s.type, "Due\r\nRiga\r\n"));
        EXPECT_EQ(schermo.righe(), s.expected);
    }
}

TEST_F(VirtualDisplayTest, BytesOutsideARowShowNothing) {
    tools::SchermoVirtuale schermo(*display::modelloDi("ASEM"));
    schermo.mostra("rumore\x1bQAUno\rtra\x1bQBDue\r" + std::string("coda"));
    EXPECT_EQ(schermo.righe(), (Righe{"Uno", "Due"}));
}

TEST(VirtualDisplayModels, EveryModelOfTheOutputIsKnown) {
    for (const char* type : {"WINCOR-NIXDORF", "ASEM", "KUBE-D", "CD1-01", "POSLINE"})
        EXPECT_NE(display::modelloDi(type), nullptr) << type;
    EXPECT_EQ(display::modelloDi("NON PRESENTE"), nullptr);
    EXPECT_EQ(display::modelloDi("asem"), nullptr);
}

}  // namespace
}  // namespace pontix::testing

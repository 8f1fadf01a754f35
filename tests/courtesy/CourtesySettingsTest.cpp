/*
 * Checks how the courtesy printer's settings are taken over from Gestaro's ini file into the
 * program's own, and what the test print sends to the serial port. The import tests write both ini
 * files, run Cort_StartUP_Gestaro and read back the keys or the whole file. One test carries on
 * through the loading of the settings, to the configuration, the form and the port. The test print
 * fixture builds on the same world, and sets a type, a port and serial settings before each print.
 */
#include "courtesy/DispositivoPreconto.h"
#include "courtesy/CourtesySettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Impostazioni.h"
#include "courtesy/ModuloPreconto.h"
#include "support/World.h"

namespace pontix::testing {
namespace {


// Each of the five pieces is a space and a line end, the first of which closes the line of text.
// The hex escape ends before the m, which is no hex digit, so the last two characters are ESC and
// m.
const std::string kTestPrint = std::string("ambaraBA CICI COCO TRE CIVETTE") + " \r\n \r\n \r\n \r\n \r\n" + "\x1bm";

class CourtesySettingsTest : public ::testing::Test {
protected:
    // The import must work with Gestaro_Setting off, so each test here runs with it off.
    // GestaroIni points into the test folder, where gestaro() writes.
    CourtesySettingsTest() {
        world.cfg().Gestaro_Setting = false;  // the courtesy printer follows Gestaro all the same
        world.cfg().GestaroIni = world.folder / "_Local.ini";
    }

    // Writes the file with this one section, so a case starts from only the lines it gives.
    // pontix() does the same for the program's own file.
    void gestaro(const std::string& lines) { world.folder.write("_Local.ini", "[Varie]\r\n" + lines); }
    void pontix(const std::string& lines) { world.folder.write("_Pontix.ini", "[VARIE]\r\n" + lines); }
    // The default lets a test tell a key that is not there from one that is there and empty.
    std::string key(const std::string& name) {
        return world.store().LeggiIni("VARIE", name, "<missing>", world.ini());
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> texts;
        for (const auto& m : world.messages.shown) texts.push_back(m.text);
        return texts;
    }

    // Must stay declared before settings, which is built from its context and configuration.
    World world;
    courtesy::CourtesySettings settings{world.context, world.cfgPreconto()};
};

// Compares the whole list, so an entry added, lost or moved fails the test.
TEST_F(CourtesySettingsTest, FillsTheTypeListInItsOrder) {
    courtesy::Cort_StartUP_Valori(world.context);
    EXPECT_EQ(world.form().entries(courtesy::campi::Cort_Printer),
              (std::vector<std::string>{"OLIVETTI PRT100 NonFiscale", "SAMSUNG", "DPT-282", "NON PRESENTE",
                                        "UNIPOS TARVENIX"}));
}

// One import: the lines in Gestaro's file and the keys expected afterwards. A key left out of the
// map is not checked.
struct Import {
    const char* what;
    std::string gestaro;
    std::map<std::string, std::string> keys;  // after the import; "<missing>" when not there
};

// The values an import starts from. They differ from what the import writes in most cases, so a
// kept key can be told from a rewritten one: 4800,E,7,2 staying is not the 9600,N,8,1 that code
// 111 brings.
const std::string kBefore =
    "CORT_Printer=DPT-282\r\nCORT_File=C:\\Loghi\\Bar.bmp\r\nCORT_COM=5\r\nCort_Sett=4800,E,7,2\r\nCORT_Logo=-1\r\n";

// Code 28 clears the logo and takes the port, but leaves the serial settings alone even when
// Gestaro gives some. A blank port keeps the old 5 for 28 and 66, yet empties it for 108. With a
// port, 108 and 111 also set the serial settings, to 9600,N,8,1 when Gestaro has none. Fractions
// are rounded first: 110,6 becomes 111, a DPT-282, while 110,5 becomes 110, which is no known code
// and gives NON PRESENTE.
const Import kImports[] = {
    {"28 with a port", "BANCO_DS_STAMPANTE=28\r\nBANCO_DS_STAMPANTE_C=2\r\nBANCO_DS_STAMPANTE_P=19200,N,8,1\r\n",
     {{"CORT_Printer", "OLIVETTI PRT100 NonFiscale"}, {"CORT_File", ""}, {"CORT_COM", "2"},
      {"Cort_Sett", "4800,E,7,2"}, {"CORT_Logo", "0"}}},
    {"28 without a port", "BANCO_DS_STAMPANTE=28\r\nBANCO_DS_STAMPANTE_C= \r\n",
     {{"CORT_Printer", "OLIVETTI PRT100 NonFiscale"}, {"CORT_COM", "5"}, {"CORT_Logo", "0"}}},
    {"66 keeps its own logo settings", "BANCO_DS_STAMPANTE=66\r\nBANCO_DS_STAMPANTE_C=Ne01\r\n",
     {{"CORT_Printer", "SAMSUNG"}, {"CORT_File", "C:\\Loghi\\Bar.bmp"}, {"CORT_COM", "Ne01"},
      {"Cort_Sett", "4800,E,7,2"}, {"CORT_Logo", "-1"}}},
    {"108 with a blank port empties the port and keeps the rest", "BANCO_DS_STAMPANTE=108\r\n",
     {{"CORT_Printer", "DPT-282"}, {"CORT_File", "C:\\Loghi\\Bar.bmp"}, {"CORT_COM", ""},
      {"Cort_Sett", "4800,E,7,2"}, {"CORT_Logo", "-1"}}},
    {"111 with port 3 and no serial settings", "BANCO_DS_STAMPANTE=111\r\nBANCO_DS_STAMPANTE_C=3\r\n",
     {{"CORT_Printer", "DPT-282"}, {"CORT_COM", "3"}, {"Cort_Sett", "9600,N,8,1"}, {"CORT_Logo", "-1"}}},
    {"108 with its serial settings",
     "BANCO_DS_STAMPANTE=108\r\nBANCO_DS_STAMPANTE_C=4\r\nBANCO_DS_STAMPANTE_P=19200,N,8,1\r\n",
     {{"CORT_COM", "4"}, {"Cort_Sett", "19200,N,8,1"}}},
    {"any other code", "BANCO_DS_STAMPANTE=5\r\nBANCO_DS_STAMPANTE_C=2\r\n",
     {{"CORT_Printer", "NON PRESENTE"}, {"CORT_File", ""}, {"CORT_COM", ""}, {"Cort_Sett", "4800,E,7,2"},
      {"CORT_Logo", "0"}}},
    {"a code with a leading zero is still its number", "BANCO_DS_STAMPANTE=066\r\n",
     {{"CORT_Printer", "SAMSUNG"}, {"CORT_COM", "5"}}},
    {"the nearest whole number, halves to even", "BANCO_DS_STAMPANTE=110,6\r\nBANCO_DS_STAMPANTE_C=1\r\n",
     {{"CORT_Printer", "DPT-282"}, {"CORT_COM", "1"}}},
    {"a half between two codes goes to the even one", "BANCO_DS_STAMPANTE=110,5\r\n",
     {{"CORT_Printer", "NON PRESENTE"}}},
};

TEST_F(CourtesySettingsTest, TakesTheCourtesyPrinterOverFromGestaro) {
    for (const Import& c : kImports) {
        SCOPED_TRACE(c.what);
        // Puts the starting values back, as the import before this one has changed them.
        pontix(kBefore);
        gestaro(c.gestaro);
        courtesy::Cort_StartUP_Gestaro(world.context);
        for (const auto& [name, value] : c.keys) EXPECT_EQ(key(name), value) << name;
    }
    EXPECT_TRUE(world.messages.shown.empty());
}

// Starts without a file of the program's own. Gestaro gives no port, so none is written, and
// comparing the whole file also shows that no serial settings were added.
TEST_F(CourtesySettingsTest, A66WithoutLogoSettingsGetsGestarosLogo) {
    gestaro("BANCO_DS_STAMPANTE=66\r\n");
    courtesy::Cort_StartUP_Gestaro(world.context);
    EXPECT_EQ(key("CORT_File"), "c:\\Tarvenix\\LogoCassa.bmp");
    EXPECT_EQ(key("CORT_Logo"), "0");
    EXPECT_EQ(key("CORT_COM"), "<missing>");
    EXPECT_EQ(world.folder.read("_Pontix.ini"),
              "[VARIE]\r\nCORT_Printer=SAMSUNG\r\nCORT_File=c:\\Tarvenix\\LogoCassa.bmp\r\nCORT_Logo=0\r\n");
}

TEST_F(CourtesySettingsTest, WithoutAModelCodeNothingIsWritten) {
    // First no model key at all, then an empty one beside a port. The port 2 must not be imported
    // on its own.
    for (const std::string& lines : {std::string(), std::string("BANCO_DS_STAMPANTE=\r\nBANCO_DS_STAMPANTE_C=2\r\n")}) {
        pontix(kBefore);
        gestaro(lines);
        courtesy::Cort_StartUP_Gestaro(world.context);
        EXPECT_EQ(world.folder.read("_Pontix.ini"), "[VARIE]\r\n" + kBefore);
    }
    // With both files gone the import must not create the program's own file, not even an empty
    // one.
    world.folder.files().remove(world.ini());
    world.folder.files().remove(world.folder / "_Local.ini");
    courtesy::Cort_StartUP_Gestaro(world.context);
    EXPECT_FALSE(world.folder.exists("_Pontix.ini"));
    EXPECT_TRUE(world.messages.shown.empty());
}

TEST_F(CourtesySettingsTest, ACodeThatIsNoWholeNumberIsShownAndNothingIsWritten) {
    struct {
        const char* code;
        const char* description;
    } const cases[] = {{"SAMSUNG", "Tipo non corrispondente"}, {"40000", "Overflow"}};
    // A word cannot be read as a number, while 40000 is a number too large for the code, hence the
    // two descriptions. The port given is valid, so the unchanged file shows that the code is
    // checked before anything is written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        world.messages.shown.clear();
        pontix(kBefore);
        gestaro(std::string("BANCO_DS_STAMPANTE=") + c.code + "\r\nBANCO_DS_STAMPANTE_C=2\r\n");
        courtesy::Cort_StartUP_Gestaro(world.context);
        EXPECT_EQ(shown(), (std::vector<std::string>{std::string("Stampante Cortesia Gestaro - Errore\r\n") +
                                                     c.description}));
        EXPECT_EQ(world.folder.read("_Pontix.ini"), "[VARIE]\r\n" + kBefore);
    }
}

// Follows one import to its users: code 108 with port 3 must show up in the configuration, in the
// form's fields and on the serial port itself. The type list is filled before the settings are
// loaded.
TEST_F(CourtesySettingsTest, WhatTheImportWritesIsWhatTheSettingsLoad) {
    pontix("CORT_Active=-1\r\n");
    gestaro("BANCO_DS_STAMPANTE=108\r\nBANCO_DS_STAMPANTE_C=3\r\nBANCO_DS_STAMPANTE_P=4800,N,8,1\r\n");
    courtesy::Cort_StartUP_Valori(world.context);
    courtesy::Cort_StartUP_Gestaro(world.context);
    world.store().ScriviValore("CORT_Printer", core::Valore::testo("DPT-282"), world.ini());
    world.app.impostazioni().CaricaConfigurazione();
    EXPECT_EQ(world.cfgPreconto().Cort_Printer, "DPT-282");
    EXPECT_EQ(world.form().text(courtesy::campi::Cort_Printer), "DPT-282");
    EXPECT_EQ(world.form().text(courtesy::campi::Cort_COM), "3");
    EXPECT_EQ(world.cfgPreconto().Cort_Sett, "4800,N,8,1");
    EXPECT_EQ(world.courtesy.portNumber(), 3);
    EXPECT_EQ(world.courtesy.settings(), "4800,N,8,1");
}

// --- Test print -------------------------------------------------------------------------------

class CourtesyTestPrintTest : public CourtesySettingsTest {
public:
    CourtesyTestPrintTest() {
        world.cfgPreconto().Cort_Printer = "SAMSUNG";  // the test print goes to the serial port whatever the type
        port("2");
        world.cfgPreconto().Cort_Sett = "9600,N,8,1";
    }
    // Goes through the ini file so that the configuration holds the value just as the store reads
    // it, including text that is no port number, such as Ne01.
    void port(const std::string& text) {
        world.store().ScriviIni("VARIE", "Cort_Com", text, world.ini());
        world.cfgPreconto().Cort_Com = world.store().LeggiValore("Cort_Com", world.ini());
    }
    RecordingSerialPort& line() { return world.courtesy; }
};

TEST_F(CourtesyTestPrintTest, WritesTheTestTextFiveBlankLinesAndEscM) {
    // Goes in through the program by the device's name, where the tests below call the button's
    // handler directly.
    world.app.stampaDiProva(courtesy::kDispositivoPreconto);
    EXPECT_EQ(line().received, kTestPrint);
    EXPECT_EQ(line().events, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(line().portNumber(), 2);
    EXPECT_EQ(line().settings(), "9600,N,8,1");
    EXPECT_EQ(line().outputBufferSize, 1024);
    EXPECT_EQ(line().inputBufferSize, 2048);
    EXPECT_EQ(line().handshaking, platform::Handshaking::None);
    EXPECT_EQ(line().inputMode, platform::InputMode::Text);
    EXPECT_TRUE(world.messages.shown.empty());
    // SAMSUNG is the type set, yet nothing reaches the printer double: the text goes to the serial
    // line alone.
    EXPECT_TRUE(world.printer.transcript.empty());
}

TEST_F(CourtesyTestPrintTest, UsesAPortThatIsAlreadyOpenAndClosesIt) {
    line().setPortNumber(2);
    ASSERT_TRUE(line().open());
    // Forgets the opening made by the test, so the events show that the print did not open the
    // port again but did close it.
    line().events.clear();
    settings.Command1_Click();
    EXPECT_EQ(line().received, kTestPrint);
    EXPECT_EQ(line().events, (std::vector<std::string>{"close"}));
}

TEST_F(CourtesyTestPrintTest, AFailingStepIsShownAndThePortIsLeftClosed) {
    // A port name fails before anything is sent, and so does a port that will not open. In the
    // last case the callback closes the line during the first write: the words arrive without the
    // space and line end after them, so those are sent by a later write, which fails.
    struct {
        const char* what;
        std::function<void(CourtesyTestPrintTest&)> arrange;
        const char* message;
        std::string received;
    } const cases[] = {
        {"a port name", [](CourtesyTestPrintTest& t) { t.port("Ne01"); }, "Errore: Tipo non corrispondente", ""},
        {"a port that does not open", [](CourtesyTestPrintTest& t) { t.line().canOpen = false; },
         "Errore: Porta COM2 non disponibile", ""},
        {"a line that stops taking bytes",
         [](CourtesyTestPrintTest& t) { t.line().onWrite = [&t] { t.line().close(); }; },
         "Errore: Scrittura sulla porta COM2 non riuscita", "ambaraBA CICI COCO TRE CIVETTE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.messages.shown.clear();
        line().received.clear();
        c.arrange(*this);
        settings.Command1_Click();
        EXPECT_EQ(shown(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(line().received, c.received);
        EXPECT_FALSE(line().isOpen());
        // The cases share one fixture, so each change is undone here. A port left unable to open
        // would stop the next case before its first write.
        port("2");
        line().canOpen = true;
        line().onWrite = nullptr;
    }
}

}  // namespace
}  // namespace pontix::testing

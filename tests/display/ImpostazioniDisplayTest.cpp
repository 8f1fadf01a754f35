/*
 * Checks how the display settings are filled from Gestaro's ini file and which choices the
 * settings form offers. A test writes one or both ini files into a temporary folder, runs a
 * start-up function on the shared context, then reads the result back from Pontix's own ini or
 * from the form's lists. The ini file is thus the state through which input and outcome pass, so
 * it has to be written before the start-up call.
 */
#include "display/ImpostazioniDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/ModuloDisplay.h"
#include "support/World.h"

namespace pontix::testing {
namespace {

class ImpostazioniDisplayTest : public ::testing::Test {
protected:
    // Gestaro's path is set here, but its file exists only once a test calls gestaro(); leaving
    // that call out is how a missing file is tested.
    ImpostazioniDisplayTest() {
        world.cfg().Gestaro_Setting = true;
        world.cfg().GestaroIni = world.folder / "_Local.ini";
    }

    void gestaro(const std::string& lines) { world.folder.write("_Local.ini", "[Varie]\r\n" + lines); }
    void pontix(const std::string& lines) { world.folder.write("_Pontix.ini", "[VARIE]\r\n" + lines); }
    // The "<missing>" default tells an absent key from one stored empty, a difference the tests
    // rely on.
    std::string key(const std::string& name) {
        return world.store().LeggiIni("VARIE", name, "<missing>", world.ini());
    }

    World world;
    // Must stay below world, since members are built in declaration order and this one takes
    // world's context and configuration.
    display::ImpostazioniDisplay settings{world.context, world.cfgDisplay()};
};

TEST_F(ImpostazioniDisplayTest, FillsTheModelAndPortLists) {
    display::DLY_StartUP_Valori(world.context);
    EXPECT_EQ(world.form().entries(display::campi::DLY_Type),
              (std::vector<std::string>{"ASEM", "WINCOR-NIXDORF", "KUBE-D", "POSLINE", "NON PRESENTE"}));
    std::vector<std::string> ports;
    for (int n = 1; n <= 16; ++n) ports.push_back(std::to_string(n));
    EXPECT_EQ(world.form().entries(display::campi::DLY_com), ports);
}

struct Translation {
    const char* code;  // nullptr: the key is missing
    const char* active;
    const char* type;
    const char* com;
    const char* parametri;
};

// Codes are matched as text: "2" gives ASEM, while "02" counts as unknown, like "3" or no code at
// all. Unknown codes switch the display off and empty its port and parameters, even though
// Gestaro's file names port 3.
const Translation kTranslations[] = {
    {"1", "-1", "WINCOR-NIXDORF", "3", "9600,N,8,1"},
    {"2", "-1", "ASEM", "3", "9600,N,8,1"},
    {"4", "-1", "KUBE-D", "3", "9600,N,8,1"},
    {"999", "-1", "POSLINE", "3", "9600,N,8,1"},
    {"3", "0", "NON PRESENTE", "", ""},
    {"02", "0", "NON PRESENTE", "", ""},
    {nullptr, "0", "NON PRESENTE", "", ""},
};

TEST_F(ImpostazioniDisplayTest, TranslatesGestarosDisplayCode) {
    for (const Translation& t : kTranslations) {
        SCOPED_TRACE(t.code ? t.code : "(missing)");
        // These starting values differ from Gestaro's, so a key left untouched would show up as 7
        // or 1200,E,7,2.
        pontix("Display_COM=7\r\nDisplay_Parametri=1200,E,7,2\r\nDisplay_Active=-1\r\n");
        gestaro(std::string(t.code ? "Banco_DisplayNoNd=" + std::string(t.code) + "\r\n" : "") +
                "Dis_PortaCom=3\r\nDis_Parametri=9600,N,8,1\r\n");
        display::DLY_StartUP_Gestaro(world.context);
        EXPECT_EQ(key("Display_Active"), t.active);
        EXPECT_EQ(key("Display_Type"), t.type);
        EXPECT_EQ(key("Display_COM"), t.com);
        EXPECT_EQ(key("Display_Parametri"), t.parametri);
    }
}

// Nothing to take from a file that is not there: the display stays as it was set.
TEST_F(ImpostazioniDisplayTest, WithoutGestarosFileTheDisplayKeepsItsSettings) {
    pontix("Display_Active=-1\r\nDisplay_Type=ASEM\r\nDisplay_COM=2\r\n");
    display::DLY_StartUP_Gestaro(world.context);
    EXPECT_EQ(key("Display_Active"), "-1");
    EXPECT_EQ(key("Display_Type"), "ASEM");
    EXPECT_EQ(key("Display_COM"), "2");
    // Not even the default delay of 5 is written in this case.
    EXPECT_EQ(key("Display_Delay"), "<missing>");
}

TEST_F(ImpostazioniDisplayTest, KeepsPontixsOwnDelayOrSetsFive) {
    struct {
        const char* stored;
        // An empty delay counts as missing and becomes 5, but "0" is a real choice and stays.
        const char* after;
    } const cases[] = {{nullptr, "5"}, {"", "5"}, {"20", "20"}, {"0", "0"}};
    gestaro("Banco_DisplayNoNd=2\r\nDis_PortaCom=3\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        pontix(c.stored ? "Display_Delay=" + std::string(c.stored) + "\r\n" : "");
        display::DLY_StartUP_Gestaro(world.context);
        EXPECT_EQ(key("Display_Delay"), c.after);
    }
}

TEST_F(ImpostazioniDisplayTest, LeavesTheDisplayFileAsSaved) {
    pontix("Display_File=C:\\Pontix\\Display.txt\r\n");
    gestaro("Banco_DisplayNoNd=2\r\n");
    display::DLY_StartUP_Gestaro(world.context);
    EXPECT_EQ(key("Display_File"), "C:\\Pontix\\Display.txt");
}

TEST_F(ImpostazioniDisplayTest, WritesNothingWhenNotSetLikeGestaro) {
    // Gestaro's code 2 would turn KUBE-D into ASEM if this flag were still set; the form's lists
    // are filled regardless of it.
    world.cfg().Gestaro_Setting = false;
    pontix("Display_Type=KUBE-D\r\n");
    gestaro("Banco_DisplayNoNd=2\r\nDis_PortaCom=3\r\n");
    display::DLY_StartUP_Valori(world.context);
    display::DLY_StartUP_Gestaro(world.context);
    EXPECT_EQ(key("Display_Type"), "KUBE-D");
    EXPECT_EQ(key("Display_Active"), "<missing>");
    EXPECT_EQ(key("Display_Delay"), "<missing>");
    EXPECT_EQ(world.form().entries(display::campi::DLY_Type).size(), 5u);
}

}  // namespace
}  // namespace pontix::testing

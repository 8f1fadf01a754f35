/*
 * Checks how the settings pass between _Pontix.ini, the fields of the window, the configuration of
 * the devices and their serial ports. A test prepares the file or the window, calls
 * CaricaConfigurazione or SalvaConfigurazione, and then looks at the other places. A save also
 * loads again, so the configuration follows it without a further call. Models and protocols are
 * chosen from lists, which a test has to fill before it counts on a choice. Many cases load twice,
 * so that a value kept, a default and a reset can be told apart.
 */
#include "core/Impostazioni.h"

#include <gtest/gtest.h>

#include "courtesy/ModuloPreconto.h"
#include "display/ModuloDisplay.h"
#include "fiscal/ModuloMisuratore.h"
#include "receipt/ModuloRicevute.h"
#include "support/World.h"

namespace pontix::core {
namespace {

// The test library builds a new fixture for each test, so no file, window or port carries over
// from one to the next.
class ConfigurazioneTest : public ::testing::Test {
protected:
    testing::World world;
    // Refers to an object inside world, so world has to be declared first.
    Impostazioni& settings = world.app.impostazioni();

    // Replaces the whole file: a key that lines does not name is absent at the next load, even if
    // an earlier call had given it.
    void given(const std::string& lines) { world.folder.write("_Pontix.ini", "[VARIE]\r\n" + lines); }
    // The fallback text sets a key that is missing apart from one that is there but empty.
    std::string key(const char* name) { return world.store().LeggiIni("VARIE", name, "<none>", world.ini()); }
    // A load selects a model in the window when the list holds it, so the tests that expect a
    // choice call this first.
    void fillLists() {
        for (const char* e : {"ASEM", "WINCOR-NIXDORF", "NON PRESENTE"}) world.form().addEntry(display::campi::DLY_Type, e);
        for (const char* e : {"0 - NON PRESENTE", "1 - EPSON"}) world.form().addEntry(fiscal::campi::MF_Type, e);
        for (const char* e : {"ONDA DRIVER - 91"}) world.form().addEntry(fiscal::campi::MF_Protocol, e);
        for (const char* e : {"EPSON TM-L90 Receipt"}) world.form().addEntry(receipt::campi::RF_Printer, e);
        for (const char* e : {"NON PRESENTE", "SAMSUNG", "DPT-282"}) world.form().addEntry(courtesy::campi::Cort_Printer, e);
    }
};

TEST_F(ConfigurazioneTest, LoadingAFileWithoutKeysGivesTheDefaults) {
    settings.CaricaConfigurazione();
    const Configurazione& cfg = world.cfg();
    EXPECT_TRUE(cfg.Gestaro_Setting);
    EXPECT_TRUE(world.form().checked(core::campi::chkGestaro));
    EXPECT_EQ(world.form().text(core::campi::GestaroDir), "C:\\TARVENIX");
    // Made from the Gestaro folder, here the default one, with the name of its file added.
    EXPECT_EQ(cfg.GestaroIni, "C:\\TARVENIX\\_Local.ini");
    EXPECT_EQ(world.cfgMisuratore().MF_COM, "1");
    EXPECT_EQ(world.cfgMisuratore().MF_Parametri, "9600,N,8,1");
    EXPECT_EQ(world.cfgPreconto().Cort_Sett, "9600,N,8,1");
    EXPECT_EQ(world.cfgMisuratore().MF_Ritardo, 50);
    EXPECT_EQ(world.cfgPreconto().Cort_Printer, "NON PRESENTE");
    EXPECT_FALSE(world.cfgDisplay().Display_Active || world.cfgMisuratore().MF_Active || world.cfgRicevute().RF_Active ||
                 world.cfgPreconto().Cort_Active);
    EXPECT_EQ(world.form().text(display::campi::DLY_File), "C:\\Pontix\\Display.txt");
    // The defaults stay in memory and in the window; a load does not create the file.
    EXPECT_FALSE(world.folder.exists("_Pontix.ini"));
}

// With the flag at 0 the display's other keys are skipped: the configuration's file stays empty,
// the window goes on showing the default path, and the port stays at 1 although the file says 3.
TEST_F(ConfigurazioneTest, AnInactiveDisplayIsNotRead) {
    given("Display_Active=0\r\nDisplay_File=C:\\d.txt\r\nDisplay_COM=3\r\n");
    settings.CaricaConfigurazione();
    EXPECT_FALSE(world.cfgDisplay().Display_Active);
    EXPECT_EQ(world.cfgDisplay().Display_File, "");
    EXPECT_EQ(world.form().text(display::campi::DLY_File), "C:\\Pontix\\Display.txt");
    EXPECT_EQ(world.display.portNumber(), 1);
}

TEST_F(ConfigurazioneTest, AnActiveDisplayIsLoadedAndSetsItsPort) {
    fillLists();
    given("Display_Active=-1\r\nDisplay_File=C:\\d.txt\r\nDisplay_Type=ASEM\r\nDisplay_COM=3\r\n"
          "Display_Parametri=9600,O,8,1\r\nDisplay_Delay=20\r\n");
    settings.CaricaConfigurazione();
    EXPECT_TRUE(world.cfgDisplay().Display_Active);
    EXPECT_EQ(world.cfgDisplay().Display_Delay, 20);
    EXPECT_EQ(world.form().text(display::campi::DLY_Type), "ASEM");
    // The delay is held as a number in the configuration and shown as text in the window, so both
    // are checked.
    EXPECT_EQ(world.form().text(display::campi::DLY_Delay), "20");
    EXPECT_EQ(world.display.portNumber(), 3);
    EXPECT_EQ(world.display.settings(), "9600,O,8,1");
    EXPECT_TRUE(world.display.events.empty()) << "loading never opens the port";
}

// The configuration and the window part ways here: the first takes the text of the file as it is,
// even "0" or an unknown model, while the second keeps its last choice.
TEST_F(ConfigurazioneTest, DisplayTypeZeroOrUnlistedLeavesTheListAsItWas) {
    fillLists();
    // Chosen beforehand so that a load which cleared the list, or picked its first entry, would be
    // noticed.
    world.form().setText(display::campi::DLY_Type, "WINCOR-NIXDORF");
    for (const char* type : {"0", "UNKNOWN"}) {
        given(std::string("Display_Active=-1\r\nDisplay_Type=") + type + "\r\n");
        settings.CaricaConfigurazione();
        EXPECT_EQ(world.form().text(display::campi::DLY_Type), "WINCOR-NIXDORF") << type;
        EXPECT_EQ(world.cfgDisplay().Display_Type, type);
    }
}

TEST_F(ConfigurazioneTest, ConversionsThatFailLeaveTheFieldAsItWas) {
    // MF_Buffer=1 is no failure: 1 counts as true, just as -1 does for the flags. The other two
    // values cannot be read as numbers, and their fields stay at the 0 they started from.
    given("MF_Buffer=1\r\nRF_Righe=x\r\nDisplay_Active=-1\r\nDisplay_Delay=abc\r\n");
    settings.CaricaConfigurazione();
    EXPECT_TRUE(world.cfgMisuratore().MF_Buffer);
    EXPECT_TRUE(world.form().checked(fiscal::campi::MF_Buffer));
    EXPECT_EQ(world.cfgRicevute().RF_Righe, 0);
    EXPECT_EQ(world.cfgDisplay().Display_Delay, 0);

    // Starting from 41 and 20 shows what the zeros above could not: text that cannot be read keeps
    // the value of the load before and does not reset it to 0.
    given("RF_Righe=41\r\nDisplay_Active=-1\r\nDisplay_Delay=20\r\n");
    settings.CaricaConfigurazione();
    given("RF_Righe=x\r\nDisplay_Active=-1\r\nDisplay_Delay=abc\r\n");
    settings.CaricaConfigurazione();
    EXPECT_EQ(world.cfgRicevute().RF_Righe, 41);
    EXPECT_EQ(world.cfgDisplay().Display_Delay, 20);
    // These fields keep their value without a word, unlike the wait step in the next test, which
    // leaves a warning.
    EXPECT_TRUE(settings.avvisi().empty());
}

// A wait step of 0 would give every receipt up before its driver has started: one that cannot
// be read counts as the default, at start-up and after a save alike, and the load says so.
TEST_F(ConfigurazioneTest, AWaitStepThatCannotBeReadCountsAsTheDefault) {
    // A good value other than the default comes first. After "abc" the result is 50 and not 70, so
    // the step goes back to the default instead of keeping what was loaded before.
    given("MF_Active=-1\r\nMF_Ritardo=70\r\n");
    settings.CaricaConfigurazione();
    EXPECT_EQ(world.cfgMisuratore().MF_Ritardo, 70);
    EXPECT_TRUE(settings.avvisi().empty());
    given("MF_Active=-1\r\nMF_Ritardo=abc\r\n");
    settings.CaricaConfigurazione();
    EXPECT_EQ(world.cfgMisuratore().MF_Ritardo, 50);
    EXPECT_EQ(world.form().text(fiscal::campi::MF_Delay), "50");
    // The warning quotes the text as the file has it and names the value used in its place. The
    // window shows 50 too, so a save from there would write a good number.
    EXPECT_EQ(settings.avvisi(), std::vector<std::string>{"MF_Ritardo \"abc\" non valido: usato 50"});
}

// Without a port number the display has no port: it never falls back on COM1, or on the port it
// had before.
TEST_F(ConfigurazioneTest, ADisplayWithoutAPortNumberHasNoPort) {
    // COM3 has a digit in it but is not a number, and 0 is a number but not a port; both give no
    // port, like the empty text.
    for (const char* com : {"", "abc", "COM3", "0"}) {
        SCOPED_TRACE(com);
        // Each round goes back to port 3 first, so the 0 checked below comes from this round's
        // text and is not left over from the round before.
        given("Display_Active=-1\r\nDisplay_Type=ASEM\r\nDisplay_COM=3\r\n");
        settings.CaricaConfigurazione();
        ASSERT_EQ(world.display.portNumber(), 3);
        given(std::string("Display_Active=-1\r\nDisplay_Type=ASEM\r\nDisplay_COM=") + com + "\r\n");
        settings.CaricaConfigurazione();
        EXPECT_EQ(world.display.portNumber(), 0);
        // The window still shows what the file says, even though it gives no port.
        EXPECT_EQ(world.form().text(display::campi::DLY_com), com);
    }
}

TEST_F(ConfigurazioneTest, ValueFieldsKeepWhatWasStored) {
    // One key holds a number and the other a text, and both must come through a field that can
    // hold either.
    given("RF_Seriale=2\r\nCort_Com=Ne01\r\n");
    settings.CaricaConfigurazione();
    // The number is held in ten-thousandths: 2 becomes 2 x 10000 = 20000. Ne01 is not a number and
    // stays a text.
    EXPECT_EQ(world.cfgRicevute().RF_Seriale, Valore::numero(20000));
    EXPECT_EQ(world.cfgPreconto().Cort_Com, Valore::testo("Ne01"));
    EXPECT_EQ(world.form().text(receipt::campi::RF_COM), "2");
    EXPECT_EQ(world.form().text(courtesy::campi::Cort_COM), "Ne01");
}

TEST_F(ConfigurazioneTest, TheDpt282PortTakesTheCourtesySettings) {
    fillLists();
    // The keys mix CORT_ and Cort_ on purpose, as their letter case does not count when they are
    // read.
    given("CORT_Printer=DPT-282\r\nCORT_COM=4\r\nCort_Sett=19200,N,8,1\r\n");
    settings.CaricaConfigurazione();
    EXPECT_EQ(world.courtesy.portNumber(), 4);
    EXPECT_EQ(world.courtesy.settings(), "19200,N,8,1");

    given("CORT_Printer=SAMSUNG\r\nCORT_COM=5\r\n");
    settings.CaricaConfigurazione();
    // With another printer the port is left alone: it stays at 4, from the load before, and does
    // not take the 5.
    EXPECT_EQ(world.courtesy.portNumber(), 4);
}

TEST_F(ConfigurazioneTest, SaveWritesEveryFieldAndReloads) {
    fillLists();
    SettingsForm& form = world.form();
    form.setText(core::campi::GestaroDir, "D:\\Gestaro");
    form.setChecked(core::campi::chkGestaro, false);
    form.setChecked(display::campi::DLY_Active, true);
    form.setText(display::campi::DLY_Type, "ASEM");
    // Not a port number, yet it has to reach the file unchanged: a save does not check or correct
    // the text.
    form.setText(display::campi::DLY_com, "COM9 typed");
    form.setText(display::campi::DLY_Param, "9600,N,8,1");
    form.setText(display::campi::DLY_File, "C:\\Pontix\\Display.txt");
    form.setChecked(fiscal::campi::MF_Active, true);
    form.setText(fiscal::campi::MF_Type, "1 - EPSON");
    form.setText(fiscal::campi::MF_Protocol, "ONDA DRIVER - 91");
    form.setText(fiscal::campi::MF_File, "C:\\scontrino.txt");
    form.setText(fiscal::campi::MF_FileOutput, "C:\\out.txt");
    form.setText(fiscal::campi::MF_Com, "2");
    form.setText(fiscal::campi::MF_Param, "9600,N,8,1");
    form.setChecked(fiscal::campi::MF_Buffer, true);
    form.setText(fiscal::campi::MF_Delay, "30");
    form.setChecked(receipt::campi::RF_Active, true);
    form.setText(receipt::campi::RF_Printer, "EPSON TM-L90 Receipt");
    form.setText(receipt::campi::RF_COM, "1");
    form.setText(receipt::campi::RF_File, "C:\\ricevuta.txt");
    form.setText(receipt::campi::RF_Righe, "41");
    form.setChecked(courtesy::campi::Cort_Active, true);
    form.setText(courtesy::campi::Cort_Printer, "SAMSUNG");
    form.setText(courtesy::campi::Cort_COM, "3");
    form.setText(courtesy::campi::Cort_File, "C:\\logo.bmp");
    form.setChecked(courtesy::campi::Cort_Logo, true);
    settings.SalvaConfigurazione();

    // The whole file is compared, so the order and the spelling of the keys count, and so does
    // what is not there: no Display_Delay, MF_Driver or Cort_Sett is added. The flags that switch
    // a device on are written as -1 or 0, while MF_Buffer and CORT_Logo are written as 1.
    EXPECT_EQ(world.folder.read("_Pontix.ini"),
              "[Varie]\r\nGestaro_Directory=D:\\Gestaro\r\nGestaro_Setting=0\r\nDisplay_Active=-1\r\n"
              "Display_File=C:\\Pontix\\Display.txt\r\nDisplay_Type=ASEM\r\nDisplay_COM=COM9 typed\r\n"
              "Display_Parametri=9600,N,8,1\r\nMF_Active=-1\r\nMF_File=C:\\scontrino.txt\r\n"
              "MF_File_Output=C:\\out.txt\r\nMF_Type=1 - EPSON\r\nMF_Prot=ONDA DRIVER - 91\r\n"
              "MF_COM=2\r\nMF_Parametri=9600,N,8,1\r\nMF_Buffer=1\r\nMF_Ritardo=30\r\nRF_Active=-1\r\n"
              "RF_Stampante=EPSON TM-L90 Receipt\r\nRF_Seriale=1\r\nRF_File=C:\\ricevuta.txt\r\n"
              "RF_Righe=41\r\nCORT_Active=-1\r\nCORT_Printer=SAMSUNG\r\nCORT_File=C:\\logo.bmp\r\n"
              "CORT_COM=3\r\nCORT_Logo=1\r\n");
    // No load is called in this test, so these values show that the save itself brought the
    // configuration up to date.
    const Configurazione& cfg = world.cfg();
    EXPECT_FALSE(cfg.Gestaro_Setting);
    EXPECT_EQ(cfg.GestaroFolder, "D:\\Gestaro");
    EXPECT_TRUE(world.cfgDisplay().Display_Active && world.cfgMisuratore().MF_Active && world.cfgRicevute().RF_Active &&
                world.cfgPreconto().Cort_Active);
    EXPECT_EQ(world.cfgMisuratore().MF_Ritardo, 30);
    EXPECT_EQ(world.cfgRicevute().RF_Righe, 41);
}

TEST_F(ConfigurazioneTest, AnAbsentModelSwitchesItsDeviceOff) {
    fillLists();
    SettingsForm& form = world.form();
    // All four are switched on first, so that a 0 in the file can come from the missing model
    // alone and not from an empty box.
    for (const DescrizioneCampo* box : {&display::campi::DLY_Active, &fiscal::campi::MF_Active, &receipt::campi::RF_Active,
                                        &courtesy::campi::Cort_Active})
        form.setChecked(*box, true);
    form.setText(display::campi::DLY_Type, "NON PRESENTE");
    form.setText(fiscal::campi::MF_Type, "0 - NON PRESENTE");
    // The receipt printer has no entry for an absent model in these lists; a file name made of
    // blanks switches it off instead.
    form.setText(receipt::campi::RF_File, "   ");
    form.setText(courtesy::campi::Cort_Printer, "NON PRESENTE");
    settings.SalvaConfigurazione();
    for (const char* flag : {"Display_Active", "MF_Active", "RF_Active", "CORT_Active"})
        EXPECT_EQ(key(flag), "0") << flag;
    EXPECT_FALSE(world.cfgPreconto().Cort_Active);
}

TEST_F(ConfigurazioneTest, SaveLeavesTheKeysItDoesNotOwn) {
    given("MF_ChkLog=-1\r\nMF_Driver=C:\\d.exe\r\nDisplay_Delay=7\r\nCort_Sett=4800,N,8,1\r\nFTP_Pw=x\r\n");
    // These three window fields are made to differ from the file, so a save that wrote them would
    // show: 99 would replace the 7 of Display_Delay.
    world.form().setText(display::campi::DLY_Delay, "99");
    world.form().setText(fiscal::campi::MF_Driver, "C:\\other.exe");
    world.form().setChecked(fiscal::campi::MF_chkLog, false);
    settings.SalvaConfigurazione();
    EXPECT_EQ(key("MF_ChkLog"), "-1");
    EXPECT_EQ(key("MF_Driver"), "C:\\d.exe");
    EXPECT_EQ(key("Display_Delay"), "7");
    EXPECT_EQ(key("Cort_Sett"), "4800,N,8,1");
    EXPECT_EQ(key("FTP_Pw"), "x");
}

TEST_F(ConfigurazioneTest, LongAndAccentedTextsAreSavedAsTyped) {
    // Longer than a value may be once it is read back: of the 300 characters MF_File keeps the
    // first 254, so a longer path loses its end.
    const std::string longText(300, 'z');
    world.form().setText(fiscal::campi::MF_File, longText);
    // The accented letters are single bytes above 127 and must come back as the same bytes, with
    // no change of encoding. The space and the backslash after the two escapes also end them,
    // since a hexadecimal escape takes in any hex digit that follows.
    world.form().setText(courtesy::campi::Cort_File, "C:\\Citt\xE0 \x80\\logo.bmp");
    settings.SalvaConfigurazione();
    EXPECT_EQ(world.cfgMisuratore().MF_File, std::string(254, 'z'));
    EXPECT_EQ(world.cfgPreconto().Cort_File, "C:\\Citt\xE0 \x80\\logo.bmp");
}

}  // namespace
}  // namespace pontix::core

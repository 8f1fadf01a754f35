/*
 * Follows the program from Form_Load to Form_Unload in a temporary folder. The start-up tests
 * check which settings and folders a start creates, the order of its routines, and that a damaged
 * or occupied path does not stop it. The others check the printer list filled by primaApertura and
 * the two answers to the question Esci asks. Each test prepares the folder before Form_Load and
 * then reads the results from the INI file and from the recording doubles for shell, messages and
 * ports.
 */
#include "program/Application.h"

#include <gtest/gtest.h>

#include "program/Dispositivi.h"
#include "receipt/ModuloRicevute.h"
#include "support/World.h"

namespace pontix::program {
namespace {

using platform::MessageAnswer;
using platform::MessageButtons;

class StartupTest : public ::testing::Test {
protected:
    testing::World world;
    std::string key(const char* name) {
        return world.store().LeggiIni("VARIE", name, "<none>", world.ini());
    }
};

TEST_F(StartupTest, FirstRunInAnEmptyFolder) {
    world.app.Form_Load();
    const std::string ini = world.folder.read("_Pontix.ini");
    // rfind with position 0 can match only at the very start, so this demands that the new file
    // begins with these lines in this order.
    EXPECT_EQ(ini.rfind("[VARIE]\r\nMF_Vuoto=-1\r\nRF_Vuoto=-1\r\nCort_Vuoto=-1\r\n", 0), 0u) << ini;
    EXPECT_EQ(key("Gestaro_Directory"), "C:\\Tarvenix");
    for (const CartellaDiLavoro& cartella : cartelleDiLavoro())
        EXPECT_TRUE(world.folder.files().folderExists(world.folder.path() + cartella.cartella)) << cartella.cartella;
    EXPECT_EQ(world.cfg().IniPath, world.ini());
    EXPECT_EQ(world.cfg().GestaroIni, "C:\\Tarvenix\\_Local.ini");
    // The whole list is compared: the window is hidden before the icon is added, and the shell
    // gets no other event.
    EXPECT_EQ(world.shell.events, (std::vector<std::string>{"hide", "add-icon"}));
    // Gestaro's folder is missing here, yet the start must not open a message box.
    EXPECT_TRUE(world.messages.shown.empty());
}

// The list of the installed printers is made when the window is first opened, with the
// receipt printer of the settings selected in it as the load would have; only once.
TEST_F(StartupTest, TheReceiptPrinterListIsFilledWhenTheWindowIsFirstOpened) {
    world.printer.printers = {{"Microsoft Print to PDF", "PORTPROMPT:"}, {"EPSON TM-L90 Receipt", "USB001"}};
    world.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\nRF_Stampante=EPSON TM-L90 Receipt\r\n");
    world.app.Form_Load();
    // The load reads the printer's name into the settings but leaves the list in the window empty
    // until it is first opened.
    EXPECT_TRUE(world.form().entries(receipt::campi::RF_Printer).empty());
    EXPECT_EQ(world.cfgRicevute().RF_Stampante, "EPSON TM-L90 Receipt");

    world.app.primaApertura();
    const std::vector<std::string> listed{"Microsoft Print to PDF", "EPSON TM-L90 Receipt"};
    EXPECT_EQ(world.form().entries(receipt::campi::RF_Printer), listed);
    EXPECT_EQ(world.form().text(receipt::campi::RF_Printer), "EPSON TM-L90 Receipt");
    // Changes the selection so that the second call has something to spoil: if it filled the list
    // again, the entries would double or the printer of the settings would come back.
    ASSERT_TRUE(world.form().setText(receipt::campi::RF_Printer, "Microsoft Print to PDF"));
    world.app.primaApertura();
    EXPECT_EQ(world.form().entries(receipt::campi::RF_Printer), listed);
    EXPECT_EQ(world.form().text(receipt::campi::RF_Printer), "Microsoft Print to PDF");
}

// A printer of the settings that is not installed is shown as the load shows it: not at all.
TEST_F(StartupTest, AReceiptPrinterThatIsNotInstalledIsNotSelectedAtTheFirstOpening) {
    world.printer.printers = {{"Microsoft Print to PDF", "PORTPROMPT:"}};
    world.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\nRF_Stampante=EPSON TM-L90 Receipt\r\n");
    world.app.Form_Load();
    world.app.primaApertura();
    EXPECT_EQ(world.form().text(receipt::campi::RF_Printer), "");
}

// A save cut short by a hard stop leaves its new contents beside the INI file: removed at the
// next start, the settings themselves untouched.
TEST_F(StartupTest, AStrayTemporaryIniFileIsRemoved) {
    world.folder.write("_Pontix.ini", "[VARIE]\r\nNota=7\r\n");
    // Cut off in the middle of a key, as an interrupted write would leave it.
    world.folder.write("_Pontix.ini.pontix-tmp", "[VARIE]\r\nMF_Rit");
    world.app.Form_Load();
    EXPECT_FALSE(world.folder.exists("_Pontix.ini.pontix-tmp"));
    EXPECT_EQ(key("Nota"), "7");
}

// Each takeover appends the keys it writes to a new settings file, so their order there is the
// order the start-up routines ran in: Gestaro's folder, the display, the fiscal printer, Gestaro's
// FTP and connection settings, the courtesy printer.
TEST_F(StartupTest, TheStartUpRoutinesRunInTheirOrder) {
    world.folder.files().createFolder(world.folder / "Tarvenix");
    // The / binds tighter than the +, so the path is joined first and then added to the text.
    world.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=-1\r\nGestaro_Directory=" + world.folder / "Tarvenix" + "\r\n");
    // Gives the takeovers values to work with, so that the six keys searched for below get
    // written.
    world.folder.write("Tarvenix\\_Local.ini",
                       "[Varie]\r\nBanco_DisplayNoNd=2\r\nDis_PortaCom=5\r\nMisPre=24\r\nSi_FTP_ptp=ftp.negozio.it\r\n"
                       "GG_CONNESSIONE=Negozio\r\nBANCO_DS_STAMPANTE=28\r\nRT_Access=C:\\Access\\msaccess.exe\r\n");
    world.app.Form_Load();
    const std::string ini = world.folder.read("_Pontix.ini");
    std::size_t previous = 0;
    // Here key is the loop's own variable and hides the fixture's method. The search is
    // case-sensitive, so each name must be spelled as the program writes it: "CORT_Printer", not
    // "Cort_Printer".
    for (const char* key : {"RunTimeGestaro=", "Display_Type=", "MF_Type=", "FTP_Indirizzo=", "WEB_Connection=", "CORT_Printer="}) {
        const std::size_t at = ini.find(key);
        // Must come before the comparison, because npos is the largest value of its type and a
        // missing key would pass as being in order.
        ASSERT_NE(at, std::string::npos) << key << " in\n" << ini;
        EXPECT_GT(at, previous) << key << " in\n" << ini;
        previous = at;
    }
}

// Checks only that the jobs are gone from the working folders; where they go is covered by
// StartupSetAsideTest.
TEST_F(StartupTest, LeftoversAreDiscardedAndSubfoldersKept) {
    Application& app = world.app;
    // This first start creates the working folders into which the leftovers are then written.
    app.Form_Load();
    auto& files = world.folder.files();
    world.folder.write("IN\\old.txt", "x");
    world.folder.write("CortGestaro\\job.txt", "y");
    ASSERT_TRUE(files.createFolder(world.folder / "IN\\keep"));
    world.folder.write("IN\\keep\\inside.txt", "z");
    // Turns the flag off, so that the "-1" at the end can only come from the second start.
    world.store().ScriviValore("MF_Vuoto", core::Valore::intero(false), world.ini());

    app.Form_Load();
    EXPECT_FALSE(world.folder.exists("IN\\old.txt"));
    EXPECT_FALSE(world.folder.exists("CortGestaro\\job.txt"));
    EXPECT_TRUE(files.folderExists(world.folder / "IN\\keep"));
    EXPECT_TRUE(world.folder.exists("IN\\keep\\inside.txt"));
    EXPECT_EQ(key("MF_Vuoto"), "-1");
}

// The file blocks the creation of one working folder. It must be neither deleted nor replaced, and
// the start still has to create the others and write its flags.
TEST_F(StartupTest, AWorkingFolderNameTakenByAFileIsLeftAlone) {
    world.folder.write("Gestaro", "a file where a folder belongs");
    world.app.Form_Load();
    EXPECT_EQ(world.folder.read("Gestaro"), "a file where a folder belongs");
    EXPECT_TRUE(world.folder.files().folderExists(world.folder / "IN"));
    EXPECT_EQ(key("MF_Vuoto"), "-1");
}

TEST_F(StartupTest, AnUnreadableIniFileKeepsItsContentsAndStartUpGoesOn) {
    // A folder with the INI file's name can be neither read nor written as a file, which makes the
    // settings unreadable without touching any permissions.
    ASSERT_TRUE(world.folder.files().createFolder(world.ini()));
    world.app.Form_Load();
    EXPECT_TRUE(world.folder.files().folderExists(world.ini()));
    // With nothing to read the defaults apply: takeover from Gestaro on and a wait step of 50.
    EXPECT_TRUE(world.cfg().Gestaro_Setting);
    EXPECT_EQ(world.cfgMisuratore().MF_Ritardo, 50);
    // The icon comes last in a normal start, so finding it here shows that the start ran to its
    // end.
    EXPECT_EQ(world.shell.events.back(), "add-icon");
}

TEST_F(StartupTest, EsciAnsweredNoGoesBackToTheTray) {
    world.app.Form_Load();
    // No display is configured in this folder, so the test opens the port itself to give Esci
    // something to close.
    world.display.open();
    world.shell.events.clear();
    // The answer is queued beforehand, because Esci asks its question and acts on the reply within
    // the same call.
    world.messages.answers.push_back(MessageAnswer::No);
    world.app.Esci();
    ASSERT_EQ(world.messages.shown.size(), 1u);
    EXPECT_EQ(world.messages.shown[0].text, "Chiudere il programma");
    EXPECT_EQ(world.messages.shown[0].buttons, MessageButtons::YesNo);
    // The port is closed even though the user chose to stay.
    EXPECT_FALSE(world.display.isOpen());
    EXPECT_EQ(world.shell.events, (std::vector<std::string>{"hide", "add-icon"}));
    EXPECT_FALSE(world.shell.unloaded);
}

TEST_F(StartupTest, EsciAnsweredYesClosesThePortFirstAndUnloads) {
    world.app.Form_Load();
    world.display.open();
    // Drops the events of the start and of the open, so that the lists below hold only what Esci
    // caused.
    world.display.events.clear();
    world.shell.events.clear();
    world.messages.answers.push_back(MessageAnswer::Yes);
    world.app.Esci();
    EXPECT_EQ(world.display.events, (std::vector<std::string>{"close"}));
    EXPECT_EQ(world.shell.events, (std::vector<std::string>{"unload"}));
    // The shell double only records the unload, so the test makes the call that would follow; that
    // call removes the icon.
    world.app.Form_Unload();
    EXPECT_FALSE(world.shell.icon);
    EXPECT_EQ(world.folder.read("_Pontix.ini").find("Esci"), std::string::npos);
}

// Only the display lets go of its port at "Esci": the courtesy line is closed after each job.
TEST_F(StartupTest, EsciLeavesTheCourtesyPortAsItIs) {
    world.app.Form_Load();
    world.courtesy.open();
    // Cleared after the port is opened, so an empty list at the end means that Esci did not touch
    // it.
    world.courtesy.events.clear();
    world.messages.answers.push_back(MessageAnswer::No);
    world.app.Esci();
    EXPECT_TRUE(world.courtesy.isOpen());
    EXPECT_TRUE(world.courtesy.events.empty());
}

TEST_F(StartupTest, AProgramFolderWithBlanksAndAccentedLetters) {
    auto& files = world.folder.files();
    // The two escapes are single bytes above 127, not UTF-8 sequences, so the path must pass
    // through the program byte for byte.
    const std::string folder = world.folder / "Punto Cassa \xE0\xE8";
    ASSERT_TRUE(files.createFolder(folder));
    // Must be set before Form_Load, which creates the INI file and the working folders below this
    // path.
    world.context.paths.programFolder = folder;
    world.app.Form_Load();
    EXPECT_TRUE(files.fileExists(folder + "\\_Pontix.ini"));
    EXPECT_TRUE(files.folderExists(folder + "\\CortIN"));
    EXPECT_EQ(world.store().LeggiIni("VARIE", "Cort_Vuoto", "", folder + "\\_Pontix.ini"), "-1");
}

}  // namespace
}  // namespace pontix::program

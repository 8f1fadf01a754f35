/*
 * Checks how settings are taken from Gestaro's `_Local.ini` into the program's own `_Pontix.ini`.
 * `Dir_StartUP_Gestaro` settles the folder and, from it, the path of Gestaro's file; the FTP and
 * WEB steps then copy their keys, and the tests run them in that order. What was taken over is
 * read back through the store, from the configuration or from the file's raw text.
 */
#include "core/PresaDaGestaro.h"

#include <gtest/gtest.h>

#include "core/Impostazioni.h"
#include "support/CoreWorld.h"

namespace pontix::core {
namespace {

class PresaDaGestaroTest : public ::testing::Test {
protected:
    testing::CoreWorld world;
    PresaDaGestaro takeover{world.context};
    std::string gestaro = world.folder / "Gestaro";

    // Makes the folder but no `_Local.ini` in it, so a test that does not call `givenGestaros`
    // runs with Gestaro's file missing.
    void SetUp() override { ASSERT_TRUE(world.folder.files().createFolder(gestaro)); }
    void givenOurs(const std::string& lines) { world.folder.write("_Pontix.ini", "[VARIE]\r\n" + lines); }
    void givenGestaros(const std::string& lines) { world.folder.write("Gestaro\\_Local.ini", "[Varie]\r\n" + lines); }
    std::string key(const char* name) { return world.store().LeggiIni("VARIE", name, "<none>", world.ini()); }
    // Brings a test to the point where the FTP and WEB steps can run: our file names the test's
    // Gestaro folder and the folder step has been through it. It writes our file, so a test that
    // needs other keys there calls `givenOurs` and the folder step itself.
    void settle() {
        givenOurs("Gestaro_Directory=" + gestaro + "\r\n");
        takeover.Dir_StartUP_Gestaro();
    }
};

// With no `_Pontix.ini` at all, the default has to reach three places that must agree: the stored
// key, the path in the configuration and the field on the form.
TEST_F(PresaDaGestaroTest, AMissingFolderBecomesTheDefault) {
    takeover.Dir_StartUP_Gestaro();
    EXPECT_EQ(key("Gestaro_Directory"), "C:\\Tarvenix");
    EXPECT_EQ(world.cfg().GestaroIni, "C:\\Tarvenix\\_Local.ini");
    EXPECT_EQ(world.form().text(core::campi::GestaroDir), "C:\\Tarvenix");
    EXPECT_EQ(key("RunTimeGestaro"), "C:\\Programmi\\Access 97 Runtime\\msaccess.exe");
}

// One backslash goes, not all of them: a folder stored with two at its end keeps one, and its
// `_Local.ini` path then has two in a row. The 200-character name has none to remove and must come
// back uncut.
TEST_F(PresaDaGestaroTest, OneTrailingBackslashIsRemoved) {
    struct Case {
        std::string stored, settled;
    } cases[] = {
        {"D:\\Gestaro\\", "D:\\Gestaro"},
        {"D:\\Gestaro\\\\", "D:\\Gestaro\\"},
        {"D:\\Gestaro", "D:\\Gestaro"},
        {std::string(200, 'p'), std::string(200, 'p')},
    };
    for (const Case& c : cases) {
        givenOurs("Gestaro_Directory=" + c.stored + "\r\n");
        takeover.Dir_StartUP_Gestaro();
        EXPECT_EQ(key("Gestaro_Directory"), c.settled) << c.stored;
        EXPECT_EQ(world.cfg().GestaroIni, c.settled + "\\_Local.ini");
    }
}

// `settle` runs the folder step alone, so it is that step which copies `RT_Access`, not the FTP or
// WEB one.
TEST_F(PresaDaGestaroTest, TheRuntimePathComesFromGestaro) {
    givenGestaros("RT_Access=C:\\Office\\msaccess.exe\r\n");
    settle();
    EXPECT_EQ(key("RunTimeGestaro"), "C:\\Office\\msaccess.exe");
}

TEST_F(PresaDaGestaroTest, FtpAndConnectionSettingsAreCopiedWithPasswordsProtected) {
    givenGestaros("Si_FTP_ptp=ftp.example\r\nSi_NomeUT_ptp=cassa\r\nSi_Psw_ptp=segreto\r\n"
                  "GG_CONNESSIONE=Linea\r\nGG_ACCOUNT=utente\r\nGG_PSW=parola\r\n");
    settle();
    takeover.FTP_StartUP_Gestaro();
    takeover.WEB_StartUP_Gestaro();
    EXPECT_EQ(key("FTP_Indirizzo"), "ftp.example");
    EXPECT_EQ(key("FTP_User"), "cassa");
    EXPECT_EQ(key("FTP_Pw"), "PROTECTED(segreto)");
    EXPECT_EQ(key("WEB_Connection"), "Linea");
    EXPECT_EQ(key("WEB_User"), "utente");
    EXPECT_EQ(key("WEB_Pw"), "PROTECTED(parola)");
    // The dial flag is not a copy: it is worked out from the connection, account and password, all
    // three present here, and stored as -1.
    EXPECT_EQ(key("WEB_chkDial"), "-1");
}

TEST_F(PresaDaGestaroTest, DialNeedsAllThreeConnectionValues) {
    givenGestaros("GG_CONNESSIONE=Linea\r\nGG_ACCOUNT=utente\r\n");
    settle();
    takeover.WEB_StartUP_Gestaro();
    // `GG_PSW` is the one left out, so the flag is written as 0 and not merely left unset.
    EXPECT_EQ(key("WEB_chkDial"), "0");
}

// Nothing to copy from a file that is not there: what earlier starts copied stays.
TEST_F(PresaDaGestaroTest, AMissingGestaroFileChangesNoCopy) {
    world.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Directory=" + gestaro +
                                          "\r\nFTP_User=old\r\nWEB_chkDial=-1\r\nRunTimeGestaro=C:\\Office\\msaccess.exe\r\n");
    takeover.Dir_StartUP_Gestaro();
    takeover.FTP_StartUP_Gestaro();
    takeover.WEB_StartUP_Gestaro();
    EXPECT_EQ(key("FTP_User"), "old");
    // A password key that was not there before is not created either, not even with an empty
    // value.
    EXPECT_EQ(key("FTP_Pw"), "<none>");
    EXPECT_EQ(key("WEB_chkDial"), "-1");
    EXPECT_EQ(key("RunTimeGestaro"), "C:\\Office\\msaccess.exe");
}

// With the setting at 0 the WEB step does not write even a 0 for the dial flag: the key stays
// missing, and the FTP address already stored is kept.
TEST_F(PresaDaGestaroTest, NothingIsTakenOverWhenGestaroSettingIsOff) {
    givenGestaros("Si_FTP_ptp=ftp.example\r\nGG_PSW=parola\r\n");
    givenOurs("Gestaro_Directory=" + gestaro + "\r\nGestaro_Setting=0\r\nFTP_Indirizzo=kept\r\n");
    takeover.Dir_StartUP_Gestaro();
    takeover.FTP_StartUP_Gestaro();
    takeover.WEB_StartUP_Gestaro();
    EXPECT_FALSE(world.cfg().Gestaro_Setting);
    EXPECT_EQ(key("FTP_Indirizzo"), "kept");
    EXPECT_EQ(key("FTP_Pw"), "<none>");
    EXPECT_EQ(key("WEB_chkDial"), "<none>");
}

TEST_F(PresaDaGestaroTest, APasswordThatCannotBeProtectedIsNeverStoredInClear) {
    givenGestaros("Si_Psw_ptp=segreto\r\nGG_PSW=parola\r\n");
    settle();
    world.protection.fail = true;
    takeover.FTP_StartUP_Gestaro();
    takeover.WEB_StartUP_Gestaro();
    // Searches the whole file as text, so a clear password would be found under whatever key it
    // was written.
    const std::string ini = world.folder.read("_Pontix.ini");
    EXPECT_EQ(ini.find("segreto"), std::string::npos);
    EXPECT_EQ(ini.find("parola"), std::string::npos);
}

TEST_F(PresaDaGestaroTest, GestarosFileIsNeverWritten) {
    givenGestaros("Si_FTP_ptp=ftp.example\r\n");
    const std::string before = world.folder.read("Gestaro\\_Local.ini");
    settle();
    takeover.FTP_StartUP_Gestaro();
    takeover.WEB_StartUP_Gestaro();
    EXPECT_EQ(world.folder.read("Gestaro\\_Local.ini"), before);
}

}  // namespace
}  // namespace pontix::core

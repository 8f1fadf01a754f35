/*
 * Checks how the fiscal printer's settings are filled: the choice lists offered on the form, and
 * the MF_ keys imported from Gestaro's _Local.ini into the program's own INI file. The import
 * tests share one path: they write entries under [Varie], run the import, and compare the
 * resulting text. The code in MisPre decides which keys are written and how the other entries are
 * read. With Gestaro_Setting off, no file appears.
 */
#include "fiscal/ImpostazioniMisuratore.h"

#include <gtest/gtest.h>

#include "fiscal/ModuloMisuratore.h"
#include "support/World.h"

namespace pontix::fiscal {
namespace {

using testing::World;

class ImpostazioniMisuratoreTest : public ::testing::Test {
protected:
    // The import needs both the path of _Local.ini and Gestaro_Setting on; the last test turns the
    // switch off again to show that nothing is written then.
    ImpostazioniMisuratoreTest() {
        w.folder.files().createFolder(w.folder / "Tarvenix");
        cfg.GestaroFolder = w.folder / "Tarvenix";
        cfg.GestaroIni = cfg.GestaroFolder + "\\_Local.ini";
        cfg.Gestaro_Setting = true;
    }

    void gestaro(const std::string& entries) { w.folder.write("Tarvenix\\_Local.ini", "[Varie]\r\n" + entries); }

    // The program's INI file after the import; each key was new, so the lines are in write order.
    std::string imported() {
        MF_StartUP_Gestaro(w.context);
        return w.folder.read("_Pontix.ini");
    }

    World w;
    // Bound to the configuration held by w, so it must stay declared after w.
    core::Configurazione& cfg = w.cfg();
};

TEST_F(ImpostazioniMisuratoreTest, ListsHoldTheTypesAndProtocolsInOrder) {
    MF_StartUP_Valori(w.context);
    EXPECT_EQ(w.form().entries(fiscal::campi::MF_Type),
              (std::vector<std::string>{"24 - DITRON ZIP", "91 - RCH ONDA", "93 - RCH NUCLEO", "106 - RCH GLOBE",
                                        "0 - NON PRESENTE"}));
    EXPECT_EQ(w.form().entries(fiscal::campi::MF_Protocol),
              (std::vector<std::string>{"CASIO/DITRON - 24", "ONDA DRIVER - 91", "NUCLEO DRIVER - 93",
                                        "GLOBE DRIVER - 106", "Nessuno"}));
}

TEST_F(ImpostazioniMisuratoreTest, ResidentDriverCodeReadsValuesAndSetsTheCasioInputFile) {
    gestaro("MisPre=24\r\nCommPre=2\r\nCF_SETTAGGIO=9600,N,8,1\r\nDelay=80\r\nMF_FILE_DRIVER=C:\\x.exe\r\n");
    EXPECT_EQ(imported(), "[VARIE]\r\nMF_Active=-1\r\nMF_Type=24 - DITRON ZIP\r\nMF_Prot=CASIO/DITRON - 24\r\n"
                          "MF_COM=2\r\nMF_Parametri=9600,N,8,1\r\nMF_Ritardo=80\r\nMF_File=" +
                              cfg.GestaroFolder + "\\Casio\\CAS.txt\r\nMF_Driver=\r\n");
}

// The whole file is compared, so the missing MF_File line proves that these codes never write that
// key. Blanks around the code in MisPre do not matter.
TEST_F(ImpostazioniMisuratoreTest, RchCodesTakeTheDriverOrItsDefaultAndLeaveMFFileAlone) {
    struct Case {
        const char* code;
        const char* type;
        const char* prot;
        const char* defaultDriver;
    } cases[] = {
        {"91", "91 - RCH ONDA", "ONDA DRIVER - 91", "C:\\Programmi\\OndaDriver\\OndaDriver.exe"},
        {"93", "93 - RCH NUCLEO", "NUCLEO DRIVER - 93", "C:\\Programmi\\NucleoDriver\\NucleoDriver.exe"},
        {"106", "106 - RCH GLOBE", "GLOBE DRIVER - 106", "C:\\Programmi\\GlobeDriver\\GlobeDriver.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        for (bool withDriver : {false, true}) {
            // Each round starts without an INI file, so the exact comparison sees only what this
            // import writes.
            w.folder.files().remove(w.ini());
            // "Vero" stays text when read as text; "05" is kept as written either way.
            gestaro(std::string("MisPre= ") + c.code + " \r\nCommPre=Vero\r\nCF_SETTAGGIO=05\r\n" +
                    (withDriver ? "MF_FILE_DRIVER=\"C:\\Program Files\\R\\r.exe\" /q\r\n" : ""));
            // A given driver is kept to the letter, with its quotes and the /q argument.
            const std::string driver = withDriver ? "\"C:\\Program Files\\R\\r.exe\" /q" : c.defaultDriver;
            EXPECT_EQ(imported(), std::string("[VARIE]\r\nMF_Active=-1\r\nMF_Type=") + c.type +
                                      "\r\nMF_Prot=" + c.prot +
                                      "\r\nMF_COM=Vero\r\nMF_Parametri=05\r\nMF_Ritardo=\r\nMF_Driver=" + driver +
                                      "\r\n");
        }
    }
}

// Under code 24 Vero becomes -1 and Falso becomes 0, whereas the RCH codes keep Vero as text.
TEST_F(ImpostazioniMisuratoreTest, ResidentDriverCodeConvertsGestaroValues) {
    gestaro("MisPre=24\r\nCommPre=Vero\r\nCF_SETTAGGIO=Falso\r\n");
    const std::string ini = imported();
    EXPECT_NE(ini.find("MF_COM=-1\r\n"), std::string::npos);
    EXPECT_NE(ini.find("MF_Parametri=0\r\n"), std::string::npos);
}

TEST_F(ImpostazioniMisuratoreTest, AnyOtherCodeSwitchesTheFiscalPrinterOff) {
    // "024" does not count as 24, so the code is matched as text, not as a number. CommPre=3 and
    // Delay=50 are dropped too: their keys are written empty.
    for (const char* entries : {"MisPre=024\r\nCommPre=3\r\n", "MisPre=0\r\n", "Delay=50\r\n", ""}) {
        SCOPED_TRACE(entries);
        w.folder.files().remove(w.ini());
        gestaro(entries);
        EXPECT_EQ(imported(), "[VARIE]\r\nMF_Active=0\r\nMF_Type=0 - NON PRESENTE\r\nMF_Prot=Non Presente\r\n"
                              "MF_File=\r\nMF_COM=\r\nMF_Parametri=\r\nMF_Ritardo=\r\nMF_Driver=\r\n");
    }
}

// With code 91, MF_File and MF_ChkLog survive because the import does not write them, while
// MF_Ritardo loses its 10 because _Local.ini has no Delay.
TEST_F(ImpostazioniMisuratoreTest, ExistingKeysAreOverwrittenAndTheOthersKept) {
    w.folder.write("_Pontix.ini", "[VARIE]\r\nMF_File=C:\\mine.txt\r\nMF_ChkLog=-1\r\nMF_Ritardo=10\r\n");
    gestaro("MisPre=91\r\n");
    const std::string ini = imported();
    EXPECT_NE(ini.find("MF_File=C:\\mine.txt\r\n"), std::string::npos);
    EXPECT_NE(ini.find("MF_ChkLog=-1\r\n"), std::string::npos);
    EXPECT_NE(ini.find("MF_Ritardo=\r\n"), std::string::npos);
}

TEST_F(ImpostazioniMisuratoreTest, NothingIsWrittenWithoutGestaroSetting) {
    cfg.Gestaro_Setting = false;
    gestaro("MisPre=91\r\n");
    // Called directly, not through imported(), as there should be no file to read back.
    MF_StartUP_Gestaro(w.context);
    EXPECT_FALSE(w.folder.exists("_Pontix.ini"));
}

}  // namespace
}  // namespace pontix::fiscal

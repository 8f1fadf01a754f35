// The takeover of Gestaro's settings at a start, as a whole: from a "_Local.ini" that is there
// it takes every device's settings and Gestaro's own; from one that is not there it takes
// nothing and every key a technician set stays, whatever "Settaggi come Gestaro" says, and the
// tray and the log tell it. A file Gestaro is rewriting at that moment is a file that is there.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/IniDocument.h"
#include "program/Application.h"
#include "support/ForwardingFiles.h"
#include "support/World.h"

namespace pontix::program {
namespace {

// What a technician set by hand: a display, a fiscal printer, a DPT-282 pre-bill printer, and
// what earlier starts recorded of Gestaro.
const char* const kImpostati[][2] = {
    {"Display_Active", "-1"},
    {"Display_Type", "KUBE-D"},
    {"Display_COM", "5"},
    {"Display_Parametri", "9600,N,8,1"},
    {"Display_File", "C:\\Pontix\\Display.txt"},
    {"Display_Delay", "7"},
    {"MF_Active", "-1"},
    {"MF_Type", "91 - RCH ONDA"},
    {"MF_Prot", "ONDA DRIVER - 91"},
    {"MF_File", "C:\\Onda\\Scontrino.txt"},
    {"MF_Driver", "C:\\Onda\\OndaDriver.exe"},
    {"MF_COM", "3"},
    {"MF_Parametri", "19200,N,8,1"},
    {"MF_Ritardo", "20"},
    {"CORT_Active", "-1"},
    {"CORT_Printer", "DPT-282"},
    {"CORT_COM", "4"},
    {"CORT_Sett", "19200,N,8,1"},
    {"CORT_File", "C:\\Tarvenix\\Logo.bmp"},
    {"CORT_Logo", "1"},
    {"RunTimeGestaro", "C:\\Access\\msaccess.exe"},
    {"FTP_Indirizzo", "ftp.negozio.it"},
    {"FTP_User", "cassa"},
    {"WEB_Connection", "Linea"},
    {"WEB_User", "utente"},
    {"WEB_chkDial", "-1"},
};

constexpr const char* kLocalIni = "[Varie]\r\nBanco_DisplayNoNd=2\r\nDis_PortaCom=6\r\nDis_Parametri=9600,N,8,1\r\n"
                                  "MisPre=24\r\nCommPre=1\r\nBANCO_DS_STAMPANTE=28\r\nBANCO_DS_STAMPANTE_C=2\r\n"
                                  "Si_FTP_ptp=ftp.gestaro.it\r\nRT_Access=C:\\Office\\msaccess.exe\r\n";

// Gestaro rewriting its file through the profile functions, which empty it and then write it
// again: the start finds it there and empty, and the platform's read, which waits out such an
// instant, reads it once Gestaro has written it.
class GestaroRewriting : public testing::ForwardingFiles {
public:
    GestaroRewriting(platform::Files& real, testing::TestFolder& folder) : ForwardingFiles(real), folder_(folder) {}
    std::optional<std::string> readAll(const std::string& path) override {
        if (path == folder_ / "Tarvenix\\_Local.ini" && folder_.read("Tarvenix\\_Local.ini").empty())
            folder_.write("Tarvenix\\_Local.ini", kLocalIni);
        return ForwardingFiles::readAll(path);
    }

private:
    testing::TestFolder& folder_;
};

enum class FileDiGestaro { Mancante, Presente, InRiscrittura };

struct Avvio {
    testing::TestFolder folder;
    GestaroRewriting files{folder.files(), folder};
    testing::TestServices doubles;
    core::Context context{doubles.services(files), core::SystemPaths{folder.path(), folder.path()}};
    Application app{context};

    explicit Avvio(FileDiGestaro gestaro, const char* gestaroSetting = "-1") {
        std::string ini = std::string("[VARIE]\r\nGestaro_Setting=") + gestaroSetting +
                          "\r\nGestaro_Directory=" + folder / "Tarvenix" + "\r\n";
        for (const auto& k : kImpostati) ini += std::string(k[0]) + "=" + k[1] + "\r\n";
        folder.write("_Pontix.ini", ini);
        EXPECT_TRUE(folder.files().createFolder(folder / "Tarvenix"));
        if (gestaro == FileDiGestaro::Presente) folder.write("Tarvenix\\_Local.ini", kLocalIni);
        if (gestaro == FileDiGestaro::InRiscrittura) folder.write("Tarvenix\\_Local.ini", "");
        app.Form_Load();
    }
    std::optional<std::string> key(const char* name) {
        return core::IniDocument::lookup(folder.read("_Pontix.ini"), "VARIE", name);
    }
};

TEST(TakeoverFromGestaro, AFileThatIsNotThereTakesNothingOverAndChangesNoKey) {
    for (const char* gestaroSetting : {"-1", "0"}) {
        SCOPED_TRACE(std::string("Gestaro_Setting=") + gestaroSetting);
        Avvio avvio(FileDiGestaro::Mancante, gestaroSetting);
        for (const auto& k : kImpostati) EXPECT_EQ(avvio.key(k[0]), k[1]) << k[0];
        EXPECT_FALSE(avvio.key("FTP_Pw"));
        EXPECT_FALSE(avvio.key("WEB_Pw"));
        EXPECT_TRUE(avvio.doubles.messages.shown.empty());
        // The devices work on as they were set.
        const std::string log = avvio.folder.read("Pontix.log");
        EXPECT_NE(log.find("Misuratore fiscale (ONDA DRIVER - 91)"), std::string::npos) << log;
        EXPECT_NE(log.find("Display (KUBE-D su COM5)"), std::string::npos) << log;
        EXPECT_NE(log.find("Stampante di cortesia (DPT-282)"), std::string::npos) << log;
        EXPECT_EQ(log.find("Avvio: chiavi cambiate"), std::string::npos) << log;
    }
}

TEST(TakeoverFromGestaro, AFileThatIsNotThereIsToldInTheTrayAndTheLogWithWhatToDo) {
    Avvio avvio(FileDiGestaro::Mancante);
    const std::string warning =
        "Settaggi come Gestaro: _Local.ini non trovato in " + avvio.folder / "Tarvenix" + ", nessuna impostazione presa";
    const std::string told = warning + ". Restano quelle di Pontix: correggere la Cartella di Lavoro Gestaro, o "
                                       "togliere Settaggi come Gestaro, e salvare";
    EXPECT_EQ(avvio.doubles.shell.trouble, warning);
    ASSERT_FALSE(avvio.doubles.shell.balloons.empty());
    EXPECT_EQ(avvio.doubles.shell.balloons.back().text, told);
    EXPECT_NE(avvio.folder.read("Pontix.log").find(" - Impostazioni: " + told + "\r\n"), std::string::npos);
}

// Read as it is when Gestaro has written it: the takeover does what the Parts say, and the log
// names what it changed (never a password, whose protected form is new at every start).
TEST(TakeoverFromGestaro, AFileThatIsThereOrBeingRewrittenIsTakenOver) {
    for (const FileDiGestaro gestaro : {FileDiGestaro::Presente, FileDiGestaro::InRiscrittura}) {
        SCOPED_TRACE(gestaro == FileDiGestaro::Presente ? "there" : "being rewritten");
        Avvio avvio(gestaro);
        EXPECT_EQ(avvio.key("Display_Type"), "ASEM");
        EXPECT_EQ(avvio.key("Display_COM"), "6");
        EXPECT_EQ(avvio.key("MF_Type"), "24 - DITRON ZIP");
        EXPECT_EQ(avvio.key("MF_Driver"), "");
        EXPECT_EQ(avvio.key("CORT_Printer"), "OLIVETTI PRT100 NonFiscale");
        EXPECT_EQ(avvio.key("CORT_COM"), "2");
        EXPECT_EQ(avvio.key("FTP_Indirizzo"), "ftp.gestaro.it");
        EXPECT_EQ(avvio.key("FTP_Pw"), "PROTECTED()");
        EXPECT_EQ(avvio.key("RunTimeGestaro"), "C:\\Office\\msaccess.exe");
        EXPECT_FALSE(avvio.doubles.shell.trouble);
        const std::string log = avvio.folder.read("Pontix.log");
        EXPECT_NE(log.find("Avvio: chiavi cambiate: Display_Type \"KUBE-D\" -> \"ASEM\", Display_COM \"5\" -> \"6\""),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("FTP_Pw"), std::string::npos) << log;
    }
}

// What an earlier start recorded of Gestaro's runtime stays without Gestaro's file (above); a
// first start without it records the default, as it always has.
TEST(TakeoverFromGestaro, AFirstStartWithoutGestarosFileRecordsTheDefaultRuntime) {
    testing::World first;
    first.app.Form_Load();
    EXPECT_EQ(first.store().LeggiIni("VARIE", "RunTimeGestaro", "<none>", first.ini()),
              "C:\\Programmi\\Access 97 Runtime\\msaccess.exe");
}

}  // namespace
}  // namespace pontix::program

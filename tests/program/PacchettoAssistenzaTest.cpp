// The support package: what it holds, what it names as missing, and that no password it knows of
// leaves the machine in clear, in the settings or in any other of its files.
#include "program/PacchettoAssistenza.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "program/Sessione.h"
#include "support/World.h"

namespace pontix::program {
namespace {

// Each row is a whole settings text of one line, so the expected value also fixes the line ending:
// CRLF, a bare LF and no ending at all come back as they went in.
TEST(PacchettoAssistenza, TheSettingsLoseEveryPasswordAndProtectedValueAndNothingElse) {
    testing::FakeProtection protection;
    // riga is the line as it stands in the settings, attesa the same line as the package may carry
    // it.
    struct Caso {
        const char* riga;
        const char* attesa;
    };
    // The text up to the equals sign is kept and what follows goes, blanks and quotes included: "
    // web_pw = " with a quoted value becomes "  web_pw =(nascosto)". The key is matched whatever
    // its case, after leading blanks and behind a semicolon. An empty or blank value stays as it
    // is, so a reader can tell a password that was not set from one that was hidden. The MF_File
    // row has hexadecimal digits inside a path, which must not be taken for a protected value.
    const Caso casi[] = {
        {"FTP_Pw=PROTECTED(Uno)\r\n", "FTP_Pw=(nascosto)\r\n"},
        {"WEB_Pw=in chiaro\r\n", "WEB_Pw=(nascosto)\r\n"},
        {"  web_pw = \"tra virgolette\"\r\n", "  web_pw =(nascosto)\r\n"},
        {";FTP_Pw=messa da parte\r\n", ";FTP_Pw=(nascosto)\r\n"},
        {"FTP_Pw=\r\n", "FTP_Pw=\r\n"},
        {"WEB_Pw=   \n", "WEB_Pw=   \n"},
        // Protected under any key, for this user or (by its form) for another.
        {"Altra=PROTECTED(Due)\r\n", "Altra=(nascosto)\r\n"},
        {"Altra=01000000D08C9DDF0115D1118C7A00C04FC297EB0100\r\n", "Altra=(nascosto)\r\n"},
        {"MF_File=C:\\Driver\\0123456789ABCDEF.txt\r\n", "MF_File=C:\\Driver\\0123456789ABCDEF.txt\r\n"},
        {"[VARIE]\r\n", "[VARIE]\r\n"},
        {"FTP_User=cassa1\r\n", "FTP_User=cassa1\r\n"},
        {"; una nota qualsiasi\r\n", "; una nota qualsiasi\r\n"},
        {"FTP_Pw=PROTECTED(Tre)", "FTP_Pw=(nascosto)"},
    };
    for (const Caso& caso : casi) EXPECT_EQ(iniSenzaSegreti(caso.riga, protection), caso.attesa) << caso.riga;
}

// Protected and in clear under the secret keys, protected under another key, made a comment, and
// as Gestaro keeps it: none of them is in any file of the package, whose other files hold them
// by mishap (a log line, a crash report's memory).
TEST(PacchettoAssistenza, NoPasswordItKnowsOfIsInAnyOfItsFiles) {
    testing::World w;
    testing::TestFolder& f = w.folder;
    std::filesystem::create_directories(f.native("Tarvenix"));
    std::filesystem::create_directories(f.native("Rapporti"));
    // Nothing in this test loads the settings, so the passwords of the second ini are known to the
    // package only if it reads the file named here.
    w.cfg().GestaroFolder = f / "Tarvenix";
    w.cfg().GestaroIni = f / "Tarvenix\\_Local.ini";
    f.write("_Pontix.ini",
            "[VARIE]\r\nFTP_Pw=PROTECTED(Segreto-Uno)\r\nWEB_Pw=Segreto-Due\r\n;WEB_Pw=Segreto-Vecchio\r\n"
            "Dimenticata=PROTECTED(Segreto-Tre)\r\nMF_File=C:\\Driver\\MF.txt\r\n");
    f.write("Tarvenix\\_Local.ini", "[Varie]\r\nSi_Psw_ptp=Segreto-Quattro\r\nGG_PSW=Segreto-Cinque\r\n");
    f.write("Pontix.log", "18/12/2026 09:00:00 - Avvio: Segreto-Quattro per sbaglio\r\n");
    // The length is given because the text holds NUL bytes: 4 + 2 + 11 + 1 + 14 = 32. Without it
    // the string would end after MDMP and the report would hold no password to find.
    f.write("Rapporti\\Pontix 2026-12-18 09.00.00.dmp", std::string("MDMP\0\0Segreto-Uno\0Segreto-Cinque", 32));
    // The second text is the job history handed in by the caller, with a password in it: texts
    // made in memory are cleaned like the files read from disk.
    const std::vector<platform::CabinetFile> file =
        filePacchetto(w.context, {"Pontix versione 9", "storico Segreto-Due\r\n", "verifica\r\n"});
    // The index is part of this list too, and find on a std::string goes past NUL bytes, so the
    // whole report is searched.
    for (const platform::CabinetFile& f2 : file) {
        for (const char* segreto :
             {"Segreto-Uno", "Segreto-Due", "Segreto-Vecchio", "Segreto-Tre", "Segreto-Quattro", "Segreto-Cinque"})
            EXPECT_EQ(f2.bytes.find(segreto), std::string::npos) << segreto << " in " << f2.name;
    }
    const auto ini = std::find_if(file.begin(), file.end(), [](const auto& x) { return x.name == "_Pontix.ini"; });
    ASSERT_NE(ini, file.end());
    EXPECT_EQ(ini->bytes,
              "[VARIE]\r\nFTP_Pw=(nascosto)\r\nWEB_Pw=(nascosto)\r\n;WEB_Pw=(nascosto)\r\nDimenticata=(nascosto)\r\n"
              "MF_File=C:\\Driver\\MF.txt\r\n");
    // Blotted where it stood by mishap, the rest kept.
    const auto log = std::find_if(file.begin(), file.end(), [](const auto& x) { return x.name == "Pontix.log"; });
    // Stops the test here if the log is missing, since the next line dereferences the iterator.
    ASSERT_NE(log, file.end());
    // The mask is as long as what it covers, 15 asterisks for the 15 characters of
    // Segreto-Quattro.
    EXPECT_EQ(log->bytes, "18/12/2026 09:00:00 - Avvio: *************** per sbaglio\r\n");
}

// The package has a fixed order: eight named files, then the crash reports from the newest back,
// then the index. The checks below go by position and depend on it.
TEST(PacchettoAssistenza, ItHoldsWhatIsThereAndItsIndexNamesWhatIsNot) {
    testing::World w;
    testing::TestFolder& f = w.folder;
    std::filesystem::create_directories(f.native("Rapporti"));
    f.write("_Pontix.ini", "[VARIE]\r\n");
    f.write("Pontix.log", "log\r\n");
    f.write("Pontix.log.1", "log di prima\r\n");
    f.write("MF.log", "registro del misuratore\r\n");
    // More reports than the package takes: the newest go in.
    for (int i = 1; i <= static_cast<int>(kRapportiNelPacchetto) + 2; ++i) {
        char name[64];
        // The day is padded to two digits so that the names sort as their dates do. With a limit
        // of 20 the loop writes days 01 to 22, and 01 and 02 are the ones left out.
        std::snprintf(name, sizeof name, "Rapporti\\Pontix 2026-12-%02d 09.00.00.dmp", i);
        f.write(name, "MDMP");
    }
    w.printer.printers = {{"EPSON TM-L90 Receipt", "COM2:"}};
    const std::vector<platform::CabinetFile> file = filePacchetto(w.context, {"Pontix versione 9", "", "rapporto\r\n"});
    std::vector<std::string> nomi;
    for (const platform::CabinetFile& x : file) nomi.push_back(x.name);
    const std::vector<std::string> primi(nomi.begin(), nomi.begin() + 8);
    EXPECT_EQ(primi, (std::vector<std::string>{"Pontix.log", "Pontix.log.1", "MF.log", "_Pontix.ini", "Ultimi lavori.txt",
                                               "Verifica dispositivi.txt", "Versione.txt", "Stampanti e porte.txt"}));
    // The eight fixed files take positions 0 to 7, so the first report is at 8.
    EXPECT_EQ(nomi.at(8), "Rapporti\\Pontix 2026-12-22 09.00.00.dmp");
    // Eight fixed files, 20 reports and the index: 29 in all.
    EXPECT_EQ(nomi.size(), 8 + kRapportiNelPacchetto + 1);
    EXPECT_EQ(nomi.back(), kIndicePacchetto);
    EXPECT_EQ(file[5].bytes, "rapporto\r\n");
    // The history was passed empty, and the file says so in words instead of being empty or left
    // out.
    EXPECT_EQ(file[4].bytes, "(nessun lavoro)\r\n");
    EXPECT_NE(file[7].bytes.find("Printer > EPSON TM-L90 Receipt"), std::string::npos);
    const std::string& indice = file.back().bytes;
    // rfind from position 0 is a test of the beginning. The text stops before the date, which is
    // not compared.
    EXPECT_EQ(indice.rfind("Pacchetto per l'assistenza\r\nPontix versione 9\r\nCreato il ", 0), 0U) << indice;
    // No session file was written in this folder, so it opens the list of what is missing, with a
    // reason after the dash.
    EXPECT_NE(indice.find("Non presenti:\r\n  Sessione.txt  -  "), std::string::npos) << indice;
    EXPECT_NE(indice.find("Rapporti\\Pontix 2026-12-01 09.00.00.dmp  -  rapporto pi\xF9 vecchio, lasciato fuori"),
              std::string::npos)
        << indice;
    EXPECT_NE(indice.find("  Pontix.log  -  il registro di Pontix\r\n"), std::string::npos) << indice;
}

// Stands in for the real cabinet maker: its answer carries the number of files, so a test can tell
// that the file on disk is what pack returned.
class FakeCabinet final : public platform::Cabinet {
public:
    std::optional<std::string> pack(const std::vector<platform::CabinetFile>& files) override {
        // Kept before the refusal is looked at, so packed holds the last list in both cases.
        packed = files;
        if (refuse) return std::nullopt;
        return std::string("MSCF") + std::to_string(files.size());
    }
    std::vector<platform::CabinetFile> packed;
    bool refuse = false;
};

TEST(PacchettoAssistenza, WrittenOnlyWhenTheCabinetIsMade) {
    testing::World w;
    FakeCabinet cabinet;
    EXPECT_TRUE(scriviPacchetto(w.context, cabinet, w.folder / "pacchetto.cab", {"Pontix", "", ""}));
    EXPECT_EQ(w.folder.read("pacchetto.cab"), "MSCF" + std::to_string(cabinet.packed.size()));
    cabinet.refuse = true;
    EXPECT_FALSE(scriviPacchetto(w.context, cabinet, w.folder / "altro.cab", {"Pontix", "", ""}));
    // A refused cabinet leaves no file behind, not even an empty one.
    EXPECT_FALSE(w.folder.exists("altro.cab"));
}

}  // namespace
}  // namespace pontix::program

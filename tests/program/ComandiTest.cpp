// The command forms: what the command line asks for, and that /verifica and /assistenza write
// their FILE alone, reading the settings as a load reads them and touching nothing else a running
// Pontix owns.
#include "program/Comandi.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/FailureHook.h"
#include "support/TestFolder.h"
#include "support/TestServices.h"

namespace pontix::program {
namespace {

// The command has to be the first word of the line, whole, in either letter case: /verificare and
// a command after a file name both give a plain start. A file without quotes runs to the end of
// the line, its inner spaces kept and the outer ones dropped. In quotes it ends at the closing
// quote, what follows being ignored, and without a closing quote it takes the rest.
TEST(Comandi, TheCommandLineNamesACommandAndItsFile) {
    struct Caso {
        const char* riga;
        Comando::Tipo tipo;
        const char* file;
    };
    const Caso casi[] = {
        {"/verifica C:\\Cassa\\verifica.txt", Comando::Tipo::Verifica, "C:\\Cassa\\verifica.txt"},
        {"  /VERIFICA   C:\\Punto cassa\\verifica.txt  ", Comando::Tipo::Verifica, "C:\\Punto cassa\\verifica.txt"},
        {"/verifica \"C:\\Punto cassa\\v.txt\" altro", Comando::Tipo::Verifica, "C:\\Punto cassa\\v.txt"},
        {"/assistenza pacchetto.cab", Comando::Tipo::Assistenza, "pacchetto.cab"},
        {"/Assistenza \"senza fine.cab", Comando::Tipo::Assistenza, "senza fine.cab"},
        {"/verifica", Comando::Tipo::Verifica, ""},
        {"", Comando::Tipo::Avvio, ""},
        {"/verificare x.txt", Comando::Tipo::Avvio, ""},
        {"/riavvio", Comando::Tipo::Riavvio, ""},
        {"/guardiano 4242", Comando::Tipo::Guardiano, ""},
        {"x.txt /verifica", Comando::Tipo::Avvio, ""},
    };
    for (const Caso& caso : casi) {
        const Comando comando = comandoDi(caso.riga);
        EXPECT_EQ(comando.tipo, caso.tipo) << caso.riga;
        // For the guardian the file stays empty: its 4242 is a process id and goes to copia
        // instead.
        EXPECT_EQ(comando.file, caso.file) << caso.riga;
        // Just the two forms that write a FILE count as commands here; /riavvio and /guardiano
        // have a type of their own but are not among them.
        EXPECT_EQ(eUnComando(comando), caso.tipo == Comando::Tipo::Verifica || caso.tipo == Comando::Tipo::Assistenza);
    }
    // The copy that started the guardian, by its process id.
    EXPECT_EQ(comandoDi("/guardiano 4242").copia, 4242U);
    // Without a number copia is 0, which callers can tell from 4242.
    EXPECT_EQ(comandoDi("/guardiano").copia, 0U);
}

// Keeps the list of files it was given and answers with four fixed bytes, so a test can check
// apart what went into the package and what reached the disk.
class FakeCabinet final : public platform::Cabinet {
public:
    std::optional<std::string> pack(const std::vector<platform::CabinetFile>& files) override {
        packed = files;
        return std::string("MSCF");
    }
    // The pointer leads into packed, so the next pack makes it invalid. It is null when no file
    // has that name, which is why the tests assert on it before reading bytes.
    const platform::CabinetFile* named(const std::string& name) const {
        for (const platform::CabinetFile& f : packed)
            if (f.name == name) return &f;
        return nullptr;
    }
    std::vector<platform::CabinetFile> packed;
};

// A program folder as a running Pontix keeps it: its settings, its log, its working folders with
// a receipt waiting; the display on a port that is not there, the driver program missing.
struct Cartella : testing::FailureHook, testing::TestServices {
    // The order matters: the base classes are built before the members, and folder is declared
    // before ctx, so both services() and the folder's path are ready when ctx is made.
    Cartella() : ctx(services(folder.files()), core::SystemPaths{folder.path(), folder.path()}) {
        // IN has to exist, though empty, because is_empty throws on a path that is not there.
        for (const char* c : {"Gestaro", "IN", "Driver"}) std::filesystem::create_directories(folder.native(c));
        // Two checks are meant to fail with these settings: COM9, which prova() reports missing,
        // and Onda.exe, whose folder exists but not the program. The text is kept in ini to be
        // compared byte for byte afterwards.
        ini = "[VARIE]\r\nGestaro_Setting=0\r\nMF_Active=-1\r\nMF_Prot=ONDA DRIVER - 91\r\nMF_File=" +
              folder / "Driver\\MF.txt" + "\r\nMF_File_Output=" + folder / "Driver\\Out.txt" +
              "\r\nMF_Driver=" + folder / "Driver\\Onda.exe" +
              "\r\nDisplay_Active=-1\r\nDisplay_Type=ASEM\r\nDisplay_COM=9\r\nDisplay_Parametri=9600,N,8,1\r\n"
              "Display_File=" + folder / "Display.txt" + "\r\nMF_Vuoto=-1\r\n";
        folder.write("_Pontix.ini", ini);
        folder.write("Pontix.log", "18/12/2026 09:00:00 - Misuratore fiscale - S1.txt - confermato dal driver\r\n");
        folder.write("Gestaro\\S2.txt", "SCONTRINO");
        // Set an hour back so that a rewrite shows even when it puts the same bytes back; with a
        // fresh time, a quick rewrite could leave the same stamp.
        std::filesystem::last_write_time(folder.native("_Pontix.ini"),
                                         std::filesystem::last_write_time(folder.native("_Pontix.ini")) -
                                             std::chrono::hours(1));
        // Read back from the disk rather than computed, since a file system may round the time it
        // stores.
        stamp = std::filesystem::last_write_time(folder.native("_Pontix.ini"));
    }
    // The function notes each port it is asked for in tried, and finds COM9 missing and any other
    // port free to open. It holds this, so it must not outlive the Cartella.
    core::ProvaPorta prova() {
        return [this](int numero, const std::string& impostazioni) {
            tried.push_back("COM" + std::to_string(numero) + " " + impostazioni);
            return numero == 9 ? platform::PortState::Missing : platform::PortState::Opens;
        };
    }
    // Nothing but FILE was written: the settings as they were, nothing taken or set aside, no
    // session begun, nothing logged.
    void nothingElseWritten() {
        EXPECT_EQ(folder.read("_Pontix.ini"), ini);
        EXPECT_EQ(std::filesystem::last_write_time(folder.native("_Pontix.ini")), stamp);
        EXPECT_EQ(folder.read("Gestaro\\S2.txt"), "SCONTRINO");
        EXPECT_TRUE(std::filesystem::is_empty(folder.native("IN")));
        for (const char* c : {"Accantonati", "CortGestaro", "CortIN", "Sessione.txt", "Pontix.log.1"})
            EXPECT_FALSE(folder.exists(c)) << c;
        // The same line that the constructor wrote: a command that logged its own run would make
        // it longer.
        EXPECT_EQ(folder.read("Pontix.log"), "18/12/2026 09:00:00 - Misuratore fiscale - S1.txt - confermato dal driver\r\n");
    }

    testing::TestFolder folder;
    core::Context ctx;
    std::string ini;
    std::filesystem::file_time_type stamp;
    std::vector<std::string> tried;
};

TEST(Comandi, VerificaWritesItsReportAndEndsWithTheNumberOfFailedChecks) {
    Cartella c;
    const std::string report = c.folder / "verifica.txt";
    // The 2 is COM9 plus Onda.exe, the two faults that the constructor set up.
    EXPECT_EQ(eseguiVerifica(c.ctx, report, c.prova()), 2);
    const std::string testo = c.folder.read("verifica.txt");
    EXPECT_NE(testo.find("COM9 non esiste su questo computer"), std::string::npos) << testo;
    EXPECT_NE(testo.find("Onda.exe non trovato"), std::string::npos) << testo;
    EXPECT_NE(testo.find("dispositivi attivi: Misuratore fiscale (ONDA DRIVER - 91), Display (ASEM su COM9)"),
              std::string::npos)
        << testo;
    // One entry means that the display's port was tried once, with Display_Parametri as its
    // settings, and that no port was tried for the fiscal printer.
    EXPECT_EQ(c.tried, std::vector<std::string>{"COM9 9600,N,8,1"});
    c.nothingElseWritten();

    // Any content will do, as the check asks whether the program is there. With the driver found
    // and the port reported as held by this program, which counts as good, the failures go from 2
    // to 0.
    c.folder.write("Driver\\Onda.exe", "MZ");
    EXPECT_EQ(eseguiVerifica(c.ctx, report, [](int, const std::string&) { return platform::PortState::HeldHere; }), 0);
    EXPECT_NE(c.folder.read("verifica.txt").find("Tutte le "), std::string::npos);
}

// An empty FILE and one in a folder that does not exist fail alike: the command does not create
// the folder Manca.
TEST(Comandi, ACommandWithoutAFileOrWhoseFileCannotBeWrittenFails) {
    Cartella c;
    FakeCabinet cabinet;
    EXPECT_EQ(eseguiVerifica(c.ctx, "", c.prova()), kComandoNonRiuscito);
    EXPECT_EQ(eseguiVerifica(c.ctx, c.folder / "Manca\\verifica.txt", c.prova()), kComandoNonRiuscito);
    EXPECT_EQ(eseguiAssistenza(c.ctx, cabinet, "", c.prova()), kComandoNonRiuscito);
    EXPECT_EQ(eseguiAssistenza(c.ctx, cabinet, c.folder / "Manca\\p.cab", c.prova()), kComandoNonRiuscito);
    c.nothingElseWritten();
}

TEST(Comandi, AssistenzaWritesTheCabinetWithTheHistoryReadBackFromTheLog) {
    Cartella c;
    FakeCabinet cabinet;
    // Here 0 means that the package was written. The port and driver checks fail just as they do
    // for /verifica, but they are told inside the package and do not count in the result.
    EXPECT_EQ(eseguiAssistenza(c.ctx, cabinet, c.folder / "pacchetto.cab", c.prova()), 0);
    EXPECT_EQ(c.folder.read("pacchetto.cab"), "MSCF");
    const platform::CabinetFile* storico = cabinet.named("Ultimi lavori.txt");
    ASSERT_NE(storico, nullptr);
    // The log's line split at its " - " marks into four columns parted by tabs: time, device, file
    // and outcome.
    EXPECT_EQ(storico->bytes, "18/12/2026 09:00:00\tMisuratore fiscale\tS1.txt\tconfermato dal driver\r\n");
    const platform::CabinetFile* verifica = cabinet.named("Verifica dispositivi.txt");
    ASSERT_NE(verifica, nullptr);
    EXPECT_NE(verifica->bytes.find("COM9 non esiste"), std::string::npos);
    c.nothingElseWritten();
}

}  // namespace
}  // namespace pontix::program

// The fiscal printer path with real parts: the program's own process service starts the
// stand-in driver programs, the real clock times the wait steps, real files on a temp folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "program/Application.h"
#include "support/TestServices.h"
#include "support/ProgramLoop.h"
#include "support/TestFolder.h"

#ifdef _WIN32
#include "platform/win32/Win32Process.h"
#include "platform/win32/Win32Services.h"
#else
#include "platform/posix/PosixProcess.h"
#include "platform/posix/PosixServices.h"
#endif

namespace pontix {
namespace {

using testing::TestFolder;

// The build's path of a helper, as the program under test names it.
std::string helper(const char* path) {
    std::string p = path;
#ifdef _WIN32
    if (!p.empty() && p.front() == '/') p = "Z:" + p;
    for (char& c : p) c = c == '/' ? '\\' : c;
#endif
    return p;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

#ifdef _WIN32
using RealClock = platform::win32::Win32Clock;
struct RealProcess {
    explicit RealProcess(TestFolder&) {}
    operator platform::Process&() { return process; }
    platform::win32::Win32Process process;
};
#else
using RealClock = platform::posix::SteadyClock;
struct RealProcess {
    explicit RealProcess(TestFolder& folder) : files(folder.path() + "/drives"), process(files) {}
    operator platform::Process&() { return process; }
    platform::posix::PosixFiles files;
    platform::posix::PosixProcess process;
};
#endif

class FiscalDriverTest : public ::testing::Test {
protected:
    FiscalDriverTest() {
        files().createFolder(folder / "Driver");
        folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\nMF_Active=-1\r\nMF_Prot=ONDA DRIVER - 91\r\n"
                                    "MF_File=" + mfFile() + "\r\nMF_File_Output=" + output() + "\r\nMF_ChkLog=-1\r\n");
    }

    platform::Files& files() { return folder.files(); }
    std::string mfFile() { return folder / "Driver\\MF_File.txt"; }
    std::string output() { return folder / "Driver\\MF_Output.txt"; }
    // Copies a stand-in driver to `name` with the settings it reads at its start: the paths it
    // is handed are native, as it knows nothing of Windows paths on the host.
    std::string install(const char* standIn, const std::string& name, int hundredths,
                        const std::string& journalName = "Driver\\journal.txt") {
        std::filesystem::copy_file(helper(standIn), folder.native(name));
        folder.write(name + ".args", forDriver("Driver\\MF_File.txt") + "\n" + forDriver("Driver\\MF_Output.txt") +
                                         "\n" + forDriver(journalName) + "\n" + std::to_string(hundredths) + "\n");
        return folder / name;
    }
    std::string forDriver(const std::string& name) { return folder.native(name).string(); }
    void configure(const std::string& driver, int ritardo) {
        files().append(folder / "_Pontix.ini", "MF_Driver=" + driver + "\r\nMF_Ritardo=" + std::to_string(ritardo) + "\r\n");
        app.Form_Load();
    }
    // One receipt through one tick of the real program below its window.
    void deliver(const std::string& name, const std::string& bytes) {
        folder.write("Gestaro\\" + name, bytes);
        testing::runRound(app, app.corsie(), clock, program::kIntervalloPolling);
    }

    TestFolder folder;
    RealClock clock;
    RealProcess process{folder};
    testing::TestServices doubles;
    core::Context context{doubles.services(folder.files(), {.clock = &clock, .process = &process.process}),
                          core::SystemPaths{folder.path(), folder.path()}};
    program::Application app{context};
};

TEST_F(FiscalDriverTest, AnsweringDriverIsStartedOnceAndItsAnswerRemoved) {
    configure(quoted(install(PONTIX_DRIVER_STANDIN, "Driver\\Onda Driver.exe", 20)) + " /silent", 10);
    deliver("scontrino 1 \xE8.txt", "RECEIPT 1\r\n");
    EXPECT_EQ(folder.read("Driver\\journal.txt"), "started: RECEIPT 1\r\n\n");
    EXPECT_EQ(folder.read("Driver\\MF_File.txt"), "RECEIPT 1\r\n");
    EXPECT_FALSE(files().entryExists(output()));
    EXPECT_TRUE(files().listFiles(folder / "Gestaro").empty());
    EXPECT_TRUE(files().listFiles(folder / "IN").empty());
    EXPECT_FALSE(files().entryExists(folder / "MF.log"));

    deliver("scontrino 2.txt", "");
    EXPECT_EQ(folder.read("Driver\\journal.txt"), "started: RECEIPT 1\r\n\nstarted: \n");
    EXPECT_FALSE(files().entryExists(output()));
}

TEST_F(FiscalDriverTest, SilentDriverLosesTheJobAfterTheLastWaitStep) {
    configure(install(PONTIX_DRIVER_SILENT, "Driver\\Silent.exe", 0), 5);
    deliver("muto.txt", "RECEIPT\r\n");
    EXPECT_EQ(folder.read("Driver\\journal.txt"), "started: RECEIPT\r\n\n");
    EXPECT_FALSE(files().entryExists(mfFile()));
    const std::string log = folder.read("MF.log");
    EXPECT_NE(log.find(" - File scontrino: " + (folder / "IN\\muto.txt") + " - non ha generato file di output " +
                       output() + "\r\n"),
              std::string::npos)
        << log;
    EXPECT_TRUE(files().listFiles(folder / "Gestaro").empty());
    EXPECT_TRUE(files().listFiles(folder / "IN").empty());
}

// An unquoted path with blanks names one program: the one at the whole path, never a program
// named by its first words.
TEST_F(FiscalDriverTest, UnquotedDriverPathWithBlanksRunsOnlyThatProgram) {
    files().createFolder(folder / "Onda Driver");
    // What a search piece by piece would find first: "<folder>\Onda" and "<folder>\Onda.exe".
    install(PONTIX_DRIVER_STANDIN, "Onda.exe", 10, "planted.txt");
    install(PONTIX_DRIVER_STANDIN, "Onda", 10, "planted.txt");
    install(PONTIX_DRIVER_STANDIN, "Onda Driver\\Onda.exe", 10);

    configure(folder / "Onda Driver\\Onda.exe", 10);
    deliver("scontrino.txt", "RECEIPT\r\n");
    EXPECT_EQ(folder.read("Driver\\journal.txt"), "started: RECEIPT\r\n\n");
    EXPECT_FALSE(files().entryExists(folder / "planted.txt"));
    EXPECT_FALSE(files().entryExists(output()));
}

// A started program reports that it runs until it has ended by itself.
TEST_F(FiscalDriverTest, ProcessServiceTellsWhetherAStartedProgramStillRuns) {
    const std::string driver = install(PONTIX_DRIVER_STANDIN, "Driver\\Slow.exe", 150);
    folder.write("Driver\\MF_File.txt", "R");
    platform::Process& p = process;
    auto started = p.startMinimized(driver, "");
    ASSERT_TRUE(started);
    EXPECT_TRUE(started->running());
    for (int i = 0; i < 1000 && started->running(); ++i) clock.waitHundredths(1);
    EXPECT_FALSE(started->running());
    EXPECT_TRUE(files().entryExists(output()));  // it ended after its answer
}

TEST_F(FiscalDriverTest, ProcessServiceReportsAProgramItCannotStart) {
    platform::Process& p = process;
    // Each with the system's own words for why, for the log.
    EXPECT_FALSE(p.startMinimized("", ""));
    EXPECT_EQ(p.failureText(), "nessun programma indicato");
    EXPECT_FALSE(p.startMinimized(folder / "nothing.exe", ""));
    const std::string missing = p.failureText();
    EXPECT_FALSE(missing.empty());
    EXPECT_EQ(missing.find_first_of("\r\n"), std::string::npos) << missing;
    EXPECT_FALSE(p.startMinimized(folder / "Driver", ""));
    EXPECT_FALSE(p.failureText().empty());
    ASSERT_TRUE(p.startMinimized(install(PONTIX_DRIVER_STANDIN, "Driver\\Quick.exe", 1), ""));
    EXPECT_EQ(p.failureText(), "");
}

}  // namespace
}  // namespace pontix

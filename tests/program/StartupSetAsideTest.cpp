/*
 * Checks what Form_Load does with job files that an earlier run left in the working folders. They
 * are moved to "Accantonati", below a folder named after the date and time of the start, and then
 * reported in the history, the log and one balloon. The fixture sets the clock so that this folder
 * name is known beforehand, and leaveJobs must run before Form_Load. Further tests cover an empty
 * start, two starts in one second, the removal of old start folders and a file that cannot be
 * moved.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "courtesy/DispositivoPreconto.h"
#include "fiscal/DispositivoMisuratore.h"
#include "program/Application.h"
#include "program/Dispositivi.h"
#include "support/HoldingFiles.h"
#include "support/World.h"

namespace pontix::program {
namespace {

using core::Risultato;

// What a start finds in the working folders goes, with its bytes, into one folder of this
// start below "Accantonati"; the folders are empty afterwards, the history and the tray say so.
class StartupSetAsideTest : public ::testing::Test {
protected:
    // Must agree with the start field below: 18 December 2026, 9:05:07 becomes "2026-12-18
    // 09.05.07", with dots because Windows allows no colon in a file name.
    StartupSetAsideTest() { world.clock.local = {2026, 12, 18, 9, 5, 7}; }

    // Leaves four jobs in three folders and none in CortIN, plus a subfolder whose file is not a
    // job. The folders are created here because the program has not run yet. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void leaveJobs() {
        for (const CartellaDiLavoro& cartella : cartelleDiLavoro()) ASSERT_TRUE(files().createFolder(world.folder.path() + cartella.cartella));
        world.folder.write("Gestaro\\S0001.txt", "scontrino 1");
        world.folder.write("Gestaro\\S0002.txt", "scontrino 2");
        world.folder.write("IN\\S0000.txt", "scontrino 0");
        world.folder.write("CortGestaro\\P1.txt", "preconto");
        ASSERT_TRUE(files().createFolder(world.folder / "IN\\keep"));
        world.folder.write("IN\\keep\\inside.txt", "z");
    }
    platform::Files& files() { return world.folder.files(); }
    const std::string start = "Accantonati\\2026-12-18 09.05.07";

    testing::World world;
};

TEST_F(StartupSetAsideTest, LeftoverJobsAreSetAsideWithTheirBytesAndTold) {
    leaveJobs();
    world.app.Form_Load();
    // Only files are listed, so IN counts as empty although its subfolder "keep" is still there.
    for (const CartellaDiLavoro& cartella : cartelleDiLavoro())
        EXPECT_TRUE(files().listFiles(world.folder.path() + cartella.cartella).empty()) << cartella.cartella;
    EXPECT_TRUE(world.folder.exists("IN\\keep\\inside.txt"));
    EXPECT_EQ(world.folder.read(start + "\\Gestaro\\S0001.txt"), "scontrino 1");
    EXPECT_EQ(world.folder.read(start + "\\Gestaro\\S0002.txt"), "scontrino 2");
    EXPECT_EQ(world.folder.read(start + "\\IN\\S0000.txt"), "scontrino 0");
    EXPECT_EQ(world.folder.read(start + "\\CortGestaro\\P1.txt"), "preconto");
    // A working folder without jobs gets no counterpart below the start folder.
    EXPECT_FALSE(files().folderExists(world.folder / (start + "\\CortIN")));

    // The newest entry comes first, so P1.txt at the back was reported first and S0000.txt at the
    // front last.
    const auto& voci = world.app.storico().voci();
    ASSERT_EQ(voci.size(), 4u);
    EXPECT_EQ(voci.back().lavoro.file, "P1.txt");
    EXPECT_EQ(voci.back().lavoro.dispositivo, &courtesy::kDispositivoPreconto);
    EXPECT_EQ(voci.front().lavoro.file, "S0000.txt");
    EXPECT_EQ(voci.front().lavoro.dispositivo, &fiscal::kDispositivoMisuratore);
    EXPECT_EQ(voci.front().lavoro.risultato, Risultato::AccantonatoAllAvvio);
    EXPECT_EQ(testoEsito(voci.front().lavoro), "messo da parte all'avvio (in " + start + "\\IN)");
    EXPECT_NE(world.folder.read("Pontix.log").find("Misuratore fiscale - S0001.txt - messo da parte all'avvio"),
              std::string::npos);

    // Told once, as a count; set aside and accounted for, no device is left in trouble by it
    // (only Gestaro's folder, missing here, is).
    const testing::RecordingShell::Balloon told{"Pontix", "4 lavori non stampati messi da parte"};
    // One balloon covers all four jobs; the second one counted below is about Gestaro's missing
    // _Local.ini.
    EXPECT_EQ(std::count(world.shell.balloons.begin(), world.shell.balloons.end(), told), 1);
    EXPECT_EQ(world.shell.balloons.size(), 2u);
    EXPECT_EQ(world.shell.trouble, "Settaggi come Gestaro: _Local.ini non trovato in C:\\Tarvenix, nessuna impostazione presa");
}

TEST_F(StartupSetAsideTest, NothingLeftCreatesNoFolderAndTellsNothing) {
    world.app.Form_Load();
    // The second start finds the working folders that the first one created, still empty, and must
    // not create "Accantonati" either.
    world.app.Form_Load();
    EXPECT_FALSE(files().entryExists(world.folder / "Accantonati"));
    EXPECT_TRUE(world.app.storico().voci().empty());
    for (const auto& b : world.shell.balloons) EXPECT_EQ(b.text.find("messi da parte"), std::string::npos);
}

// The clock stands still between the two starts, so both want the same folder name. The second
// takes " (2)" instead of sharing the folder, where its S0000.txt would meet the first one's.
TEST_F(StartupSetAsideTest, TwoStartsInTheSameSecondKeepBothSetsOfJobs) {
    leaveJobs();
    world.app.Form_Load();
    world.folder.write("IN\\S0000.txt", "again");
    world.app.Form_Load();
    EXPECT_EQ(world.folder.read(start + "\\IN\\S0000.txt"), "scontrino 0");
    EXPECT_EQ(world.folder.read(start + " (2)\\IN\\S0000.txt"), "again");
    EXPECT_EQ(world.shell.balloons.back().text, "1 lavoro non stampato messo da parte");
    EXPECT_EQ(world.shell.balloons.size(), 3u);  // the count twice, Gestaro's folder once a minute
}

// Kept for 30 days: older start folders go, with all they hold; anything else there stays.
TEST_F(StartupSetAsideTest, StartFoldersOlderThanThirtyDaysAreRemoved) {
    struct Case {
        const char* folder;
        bool kept;
    };
    // Counted from 18 December 2026. The age comes from the folder's name, not from the disk,
    // since the test creates all these folders just now. The " (2)" form is recognised as a start
    // folder too, while 30 February is no date and makes the name an unrelated one.
    const Case cases[] = {
        {"2026-11-18 23.59.59", true},   // 30 days
        {"2026-11-17 08.00.00", false},  // 31 days
        {"2025-12-18 09.05.07 (2)", false},
        {"2026-12-18 09.05.06", true},
        {"Scontrini da rivedere", true},
        {"2026-02-30 10.00.00", true},  // no date
    };
    ASSERT_TRUE(files().createFolder(world.folder / "Accantonati"));
    world.folder.write("Accantonati\\S9.txt", "a failed hand-over");
    for (const Case& c : cases) {
        const std::string folder = world.folder / (std::string("Accantonati\\") + c.folder);
        ASSERT_TRUE(files().createFolder(folder));
        // A subfolder with a file in it, so that removing a start folder has to take its whole
        // contents along.
        ASSERT_TRUE(files().createFolder(folder + "\\IN"));
        world.folder.write(std::string("Accantonati\\") + c.folder + "\\IN\\S1.txt", "x");
    }
    // No jobs are waiting here, so the old folders must go even when this start sets nothing
    // aside.
    world.app.Form_Load();
    for (const Case& c : cases)
        EXPECT_EQ(files().folderExists(world.folder / (std::string("Accantonati\\") + c.folder)), c.kept) << c.folder;
    EXPECT_EQ(world.folder.read("Accantonati\\S9.txt"), "a failed hand-over");
}

// A job another program holds open cannot be moved: it stays where it is, with a trace, and
// the rest are set aside.
TEST(StartupSetAsideHeldTest, AJobThatCannotBeMovedStaysWithATrace) {
    testing::World w;
    // The World's own program uses the plain file service, so a second Application is built on one
    // that can hold files. The three objects are declared in the order in which each needs the one
    // before.
    testing::HoldingFiles files(w.folder.files());
    core::Context context(w.services(files), core::SystemPaths{w.folder.path(), w.folder.path()});
    Application app(context);
    ASSERT_TRUE(files.createFolder(w.folder / "IN"));
    w.folder.write("IN\\held.txt", "held");
    w.folder.write("IN\\free.txt", "free");
    files.hold(w.folder / "IN\\held.txt");
    w.failures.expect();
    app.Form_Load();
    // The held file is the only failed step, and free.txt below shows that the move went on to the
    // other job.
    EXPECT_EQ(w.failures.steps, (std::vector<std::string>{"Form_Load: accantona"}));
    EXPECT_EQ(w.folder.read("Accantonati\\2026-12-18 09.05.07\\IN\\free.txt"), "free");
    files.release(w.folder / "IN\\held.txt");
    EXPECT_EQ(w.folder.read("IN\\held.txt"), "held");
    // Two jobs were found but only one was moved, and the count tells the moved one.
    EXPECT_EQ(w.shell.balloons.front().text, "1 lavoro non stampato messo da parte");
}

}  // namespace
}  // namespace pontix::program

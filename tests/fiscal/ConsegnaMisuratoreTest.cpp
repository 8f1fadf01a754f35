#include "fiscal/ConsegnaMisuratore.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Corsie.h"
#include "core/Osservatorio.h"
#include "core/ScriviLog.h"
#include "fiscal/CorsiaMisuratore.h"
#include "support/FakeFolderWatch.h"
#include "support/HoldingFiles.h"
#include "support/ProgramLoop.h"
#include "support/World.h"

namespace pontix::fiscal {
namespace {

using core::rigaDiLog;
using core::ScriviLog;
using testing::World;

// The log lines written, without their time stamps.
std::vector<std::string> logLines(World& w) {
    std::vector<std::string> lines;
    const auto bytes = w.folder.files().readAll(fiscal::logMisuratore(w.context.paths));
    if (!bytes) return lines;
    const std::string stamp = rigaDiLog(w.clock.local, "");
    std::size_t start = 0;
    while (start < bytes->size()) {
        const std::size_t end = bytes->find("\r\n", start);
        std::string line = bytes->substr(start, end - start);
        if (line.rfind(stamp.substr(0, stamp.size() - 2), 0) == 0) line = line.substr(stamp.size() - 2);
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

class ConsegnaMisuratoreTest : public ::testing::Test {
protected:
    ConsegnaMisuratoreTest() {
        cfg.MF_File = w.folder / "MF_File.txt";
        cfg.MF_File_Output = w.folder / "MF_Output.txt";
        cfg.MF_Driver = "C:\\Programmi\\OndaDriver\\OndaDriver.exe";
        cfg.MF_Ritardo = 50;
        cfg.MF_ChkLog = true;
        w.cfg().GestaroFolder = w.folder / "Gestaro";
        w.folder.files().createFolder(w.folder / "IN");
        job = w.folder / "IN\\scontrino 1.txt";
        w.folder.write("IN\\scontrino 1.txt", "receipt bytes\r\n\xA7");
    }

    // Runs `action` once, after the given number of wait steps.
    void afterWaits(std::size_t steps, std::function<void()> action) {
        w.clock.onWait = [this, steps, action, done = false]() mutable {
            if (!done && w.clock.waits.size() == steps) {
                done = true;
                action();
            }
        };
    }

    World w;
    ConfigurazioneMisuratore& cfg = w.cfgMisuratore();
    ConsegnaMisuratore delivery{w.context, cfg};
    std::string job;
};

// CASIO/DITRON: the resident driver takes MF_File away; a job waits up to six steps for it.
TEST_F(ConsegnaMisuratoreTest, CasioDitronWaitsForTheInputFileThenCopies) {
    struct Case {
        const char* name;
        int takenAfter;  // wait steps before the driver takes the old MF_File; -1: never; 0: free
        std::size_t waits;
        std::size_t busyLines;
        bool copied;
    } cases[] = {
        {"free", 0, 1, 0, true},
        {"taken after 3 steps", 3, 4, 3, true},
        {"never taken", -1, 6, 6, false},
    };
    cfg.MF_Prot = kProtCasioDitron;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.clock.waits.clear();
        w.folder.files().remove(fiscal::logMisuratore(w.context.paths));
        w.folder.files().remove(cfg.MF_File);
        if (c.takenAfter != 0) w.folder.write("MF_File.txt", "previous");
        if (c.takenAfter > 0) afterWaits(c.takenAfter, [&] { w.folder.files().remove(cfg.MF_File); });
        else w.clock.onWait = nullptr;

        const core::Esito esito = testing::runToEnd(w.clock, delivery.LanciaFileMF(job));

        // A job the driver never made room for was not handed over: it is kept for later.
        EXPECT_EQ(esito, c.copied ? core::Esito::Consegnato : core::Esito::DaRiprovare);
        EXPECT_EQ(w.clock.waits.size(), c.waits);
        EXPECT_TRUE(std::all_of(w.clock.waits.begin(), w.clock.waits.end(), [](auto t) { return t == 50; }));
        std::vector<std::string> expected(c.busyLines, "Loop in attesa di liberare " + cfg.MF_File);
        expected.push_back(c.copied ? "Invio file: " + job : "Invio file annullato: " + job);
        EXPECT_EQ(logLines(w), expected);
        EXPECT_EQ(w.folder.read("MF_File.txt"), c.copied ? "receipt bytes\r\n\xA7" : "previous");
        EXPECT_TRUE(w.folder.exists("IN\\scontrino 1.txt"));  // the transfer deletes it
    }
}

TEST_F(ConsegnaMisuratoreTest, CasioDitronDisplayZipJobIsCopiedWithoutAWaitStep) {
    cfg.MF_Prot = kProtCasioDitron;
    for (const char* name : {"DLY_ZIP.TXT", "dly_zip.txt"}) {
        w.clock.waits.clear();
        w.folder.files().remove(cfg.MF_File);
        w.folder.write(std::string("IN\\") + name, "zip");
        testing::runToEnd(w.clock, delivery.LanciaFileMF(w.folder / (std::string("IN\\") + name)));
        EXPECT_EQ(w.clock.waits.size(), name[0] == 'D' ? 0u : 1u) << name;
        EXPECT_EQ(w.folder.read("MF_File.txt"), "zip");
    }
}

// RCH drivers: started once per job, confirmed by the output file, dropped after 102 steps.
TEST_F(ConsegnaMisuratoreTest, DriverProtocolsWaitForTheOutputFile) {
    struct Case {
        const char* name;
        int answerAfter;  // wait steps; -1: never
        std::size_t waits;
    } cases[] = {{"at once", 1, 1}, {"after 40 steps", 40, 40}, {"at the last step", 102, 102}, {"never", -1, 102}};
    for (const char* prot : {kProtOnda, kProtNucleo, kProtGlobe}) {
        cfg.MF_Prot = prot;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(prot) + ", answer " + c.name);
            w.clock.waits.clear();
            w.process.started.clear();
            w.folder.files().remove(fiscal::logMisuratore(w.context.paths));
            if (c.answerAfter > 0) afterWaits(c.answerAfter, [&] { w.folder.write("MF_Output.txt", "OK"); });
            else w.clock.onWait = nullptr;

            EXPECT_EQ(testing::runToEnd(w.clock, delivery.LanciaFileMF(job)), core::Esito::Consegnato);  // a drop is by design

            ASSERT_EQ(w.process.started.size(), 1u);
            EXPECT_EQ(w.process.started[0].program, cfg.MF_Driver);
            EXPECT_EQ(w.clock.waits.size(), c.waits);
            EXPECT_FALSE(w.folder.exists("MF_Output.txt"));
            if (c.answerAfter > 0) {
                EXPECT_EQ(w.folder.read("MF_File.txt"), "receipt bytes\r\n\xA7");
                EXPECT_EQ(logLines(w), std::vector<std::string>{});
            } else {
                EXPECT_FALSE(w.folder.exists("MF_File.txt"));  // a late driver cannot print it
                EXPECT_EQ(logLines(w), std::vector<std::string>{"File scontrino: " + job +
                                                                 " - non ha generato file di output " +
                                                                 cfg.MF_File_Output});
            }
        }
    }
}

TEST_F(ConsegnaMisuratoreTest, DriverIsNotStartedWhenTheJobCannotReachMFFile) {
    cfg.MF_Prot = kProtOnda;
    struct Case {
        const char* name;
        std::string jobPath;
        std::string mfFile;
    } cases[] = {
        {"job missing", w.folder / "IN\\gone.txt", cfg.MF_File},
        {"MF_File folder missing", job, w.folder / "missing\\MF_File.txt"},
    };
    w.folder.write("MF_File.txt", "previous receipt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cfg.MF_File = c.mfFile;
        w.folder.files().remove(fiscal::logMisuratore(w.context.paths));
        EXPECT_EQ(testing::runToEnd(w.clock, delivery.LanciaFileMF(c.jobPath)), core::Esito::DaRiprovare);
        EXPECT_TRUE(w.process.started.empty());
        EXPECT_TRUE(w.clock.waits.empty());
        EXPECT_EQ(w.folder.read("MF_File.txt"), "previous receipt");
        EXPECT_EQ(logLines(w), std::vector<std::string>{"Invio file non riuscito: " + c.jobPath +
                                                         " - driver non avviato"});
        // Tried again at the next passes: the same job is not logged again.
        testing::runToEnd(w.clock, delivery.LanciaFileMF(c.jobPath));
        EXPECT_EQ(logLines(w).size(), 1u);
    }
}

// A driver that cannot be started reads nothing: the job was not handed over, costs no wait
// steps, and is kept for a later pass; MF_File does not keep it for a driver started later.
TEST_F(ConsegnaMisuratoreTest, DriverThatCannotBeStartedKeepsTheJobWithoutWaiting) {
    cfg.MF_Prot = kProtGlobe;
    for (const char* driver : {"", "C:\\nowhere\\nothing.exe"}) {
        cfg.MF_Driver = driver;
        w.process.succeed = false;
        w.clock.waits.clear();
        w.folder.files().remove(fiscal::logMisuratore(w.context.paths));
        const std::string name = std::string("IN\\scontrino ") + (*driver ? "b" : "a") + ".txt";
        w.folder.write(name, "receipt");
        const std::string thisJob = w.folder / name;
        EXPECT_EQ(testing::runToEnd(w.clock, delivery.LanciaFileMF(thisJob)), core::Esito::DaRiprovare) << driver;
        EXPECT_TRUE(w.clock.waits.empty()) << driver;
        EXPECT_FALSE(w.folder.exists("MF_File.txt"));
        EXPECT_EQ(logLines(w), std::vector<std::string>{"Invio file non riuscito: " + thisJob + " - driver non avviato"});
        // Pontix.log says, whatever MF_ChkLog, which command line failed and what the system said.
        const std::string said = std::string("driver non avviato: \"") + driver + "\": " + w.process.failure;
        EXPECT_EQ(w.app.storico().voci().front().lavoro.dettaglio, said);
        EXPECT_NE(w.folder.read("Pontix.log").find("non consegnato al driver (" + said + ")\r\n"), std::string::npos);
    }
}

// An answer file that is there before the driver starts never confirms the job: it is removed
// first, and while it cannot be (its writer still holds it) nothing is started.
TEST_F(ConsegnaMisuratoreTest, AnOldAnswerIsRemovedBeforeTheDriverStartsOrHoldsTheJobBack) {
    cfg.MF_Prot = kProtOnda;
    testing::HoldingFiles files{w.folder.files()};
    core::Context context{w.services(files), w.context.paths};
    context.cfg = w.cfg();
    ConsegnaMisuratore held{context, cfg};
    w.folder.write("MF_Output.txt", "OK from before");
    files.hold(cfg.MF_File_Output);
    EXPECT_EQ(testing::runToEnd(w.clock, held.LanciaFileMF(job)), core::Esito::DaRiprovare);
    EXPECT_TRUE(w.process.started.empty());
    EXPECT_TRUE(w.clock.waits.empty());

    files.release(cfg.MF_File_Output);
    afterWaits(3, [&] { w.folder.write("MF_Output.txt", "OK"); });
    EXPECT_EQ(testing::runToEnd(w.clock, held.LanciaFileMF(job)), core::Esito::Consegnato);
    EXPECT_EQ(w.process.started.size(), 1u);
    EXPECT_EQ(w.clock.waits.size(), 3u);  // confirmed by its own answer, not the old one
}

// An answer still being written when it appears cannot be deleted at once: the delete is tried
// again until the driver lets go, so it cannot confirm the next job.
TEST_F(ConsegnaMisuratoreTest, AnAnswerHeldByItsWriterIsDeletedOnceReleased) {
    cfg.MF_Prot = kProtOnda;
    cfg.MF_Ritardo = 1;
    testing::HoldingFiles files{w.folder.files()};
    core::Context context{w.services(files), w.context.paths};
    context.cfg = w.cfg();
    ConsegnaMisuratore held{context, cfg};
    w.clock.onWait = [&, n = 0]() mutable {
        ++n;
        if (n == 1) {
            w.folder.write("MF_Output.txt", "O");
            files.hold(cfg.MF_File_Output);
        }
        if (n == 20) files.release(cfg.MF_File_Output);
    };
    EXPECT_EQ(testing::runToEnd(w.clock, held.LanciaFileMF(job)), core::Esito::Consegnato);
    EXPECT_FALSE(w.folder.exists("MF_Output.txt"));

    // Held for longer than the short retry: this job counts as answered, and the next one is
    // not handed over while the answer is there.
    w.clock.onWait = [&, n = 0]() mutable {
        if (++n == 1) {
            w.folder.write("MF_Output.txt", "O");
            files.hold(cfg.MF_File_Output);
        }
    };
    EXPECT_EQ(testing::runToEnd(w.clock, held.LanciaFileMF(job)), core::Esito::Consegnato);
    EXPECT_TRUE(w.folder.exists("MF_Output.txt"));
    w.process.started.clear();
    EXPECT_EQ(testing::runToEnd(w.clock, held.LanciaFileMF(job)), core::Esito::DaRiprovare);
    EXPECT_TRUE(w.process.started.empty());
}

// The driver of a dropped job may still read MF_File: the next job is not written there, nor its
// driver started, until that driver has ended; its late answer is then cleared first.
TEST_F(ConsegnaMisuratoreTest, ALateDriverHoldsTheNextJobBackUntilItEnds) {
    cfg.MF_Prot = kProtOnda;
    w.process.endAtOnce = false;
    EXPECT_EQ(testing::runToEnd(w.clock, delivery.LanciaFileMF(job)), core::Esito::Consegnato);  // dropped after 102 steps
    EXPECT_FALSE(w.folder.exists("MF_File.txt"));

    w.folder.write("IN\\scontrino 2.txt", "second");
    const std::string second = w.folder / "IN\\scontrino 2.txt";
    w.clock.waits.clear();
    EXPECT_EQ(testing::runToEnd(w.clock, delivery.LanciaFileMF(second)), core::Esito::DaRiprovare);
    EXPECT_EQ(w.process.started.size(), 1u);
    EXPECT_FALSE(w.folder.exists("MF_File.txt"));
    EXPECT_TRUE(w.clock.waits.empty());

    w.folder.write("MF_Output.txt", "late answer of the first job");
    w.process.endAll();
    w.process.endAtOnce = true;
    afterWaits(2, [&] { w.folder.write("MF_Output.txt", "OK"); });
    EXPECT_EQ(testing::runToEnd(w.clock, delivery.LanciaFileMF(second)), core::Esito::Consegnato);
    EXPECT_EQ(w.process.started.size(), 2u);
    EXPECT_EQ(w.clock.waits.size(), 2u);
    EXPECT_EQ(w.folder.read("MF_File.txt"), "second");
}

// Through the program's lanes: the driver's answer is taken as soon as the folder watch sees it,
// inside its wait step; other changes where the fiscal printer looks leave the steps as long.
TEST_F(ConsegnaMisuratoreTest, TheAnswerSeenByTheWatchEndsItsStepAndOtherChangesLeaveTheStepsAsLong) {
    cfg.MF_Prot = kProtOnda;
    testing::FakeFolderWatch watch;
    watch.existing = {w.folder.path()};
    core::Osservatorio osservatorio{&watch};
    core::Corsie scheduler{w.clock, &osservatorio};
    std::optional<std::int64_t> ended;
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-capturing-lambda-coroutines): the lane keeps the lambda while its look runs
    const auto look = [&]() -> core::Task<> {
        if (ended) co_return;  // one job, one look
        const core::Esito esito = co_await delivery.LanciaFileMF(job);
        EXPECT_EQ(esito, core::Esito::Consegnato);
        ended = w.clock.now;
    };
    scheduler.aggiungi("Misuratore",
                       {look,
                        [&] {
                            return std::vector<core::Osservata>{{w.folder.path(), "MF_Output.txt"},
                                                                {w.folder.path(), "_Pontix.ini"}};
                        }},
                       50, 360000);
    scheduler.rifaiOsservazioni();
    // The loop wakes every hundredth; `world` changes things first.
    const auto runFrom = [&](std::int64_t start, const std::function<void(std::int64_t)>& world) {
        ended.reset();
        w.process.started.clear();
        for (w.clock.now = start; !ended && w.clock.now < start + 6000; ++w.clock.now) {
            world(w.clock.now - start);
            scheduler.esegui();
        }
    };

    runFrom(0, [&](std::int64_t t) {
        if (t == 0) watch.appears(w.folder.path(), "_Pontix.ini");  // wakes the lane
        if (t == 3) {
            w.folder.write("MF_Output.txt", "OK");
            watch.appears(w.folder.path(), "MF_Output.txt");
        }
    });
    ASSERT_TRUE(ended);
    EXPECT_EQ(*ended, 3) << "taken when seen, not at the end of its step of 50";
    EXPECT_EQ(w.process.started.size(), 1u);
    EXPECT_FALSE(w.folder.exists("MF_Output.txt"));

    w.folder.write("IN\\scontrino 1.txt", "receipt bytes\r\n");
    runFrom(1000, [&](std::int64_t t) {
        if (t == 0 || t % 7 == 3) watch.appears(w.folder.path(), "_Pontix.ini");  // Gestaro's flags, again and again
    });
    ASSERT_TRUE(ended);
    EXPECT_EQ(*ended, 1000 + 102 * 50) << "a silent driver still has its 102 whole steps";
    EXPECT_EQ(logLines(w).back(), "File scontrino: " + job + " - non ha generato file di output " + cfg.MF_File_Output);
}

TEST_F(ConsegnaMisuratoreTest, DriverCommandLineKeepsAQuotedProgramApartFromItsArguments) {
    cfg.MF_Prot = kProtOnda;
    cfg.MF_Driver = "\"C:\\Program Files\\Onda Driver\\OndaDriver.exe\" /silent";
    afterWaits(1, [&] { w.folder.write("MF_Output.txt", "OK"); });
    testing::runToEnd(w.clock, delivery.LanciaFileMF(job));
    ASSERT_EQ(w.process.started.size(), 1u);
    EXPECT_EQ(w.process.started[0].program, "C:\\Program Files\\Onda Driver\\OndaDriver.exe");
    EXPECT_EQ(w.process.started[0].arguments, "/silent");
}

TEST_F(ConsegnaMisuratoreTest, WaitStepLengthComesFromMFRitardo) {
    cfg.MF_Prot = kProtOnda;
    struct Case {
        std::int16_t ritardo;
        std::int64_t waited;  // hundredths in all, for the 102 steps of a silent driver
    } cases[] = {{0, 0}, {-5, 0}, {32767, 102 * 32767LL}};
    for (const Case& c : cases) {
        cfg.MF_Ritardo = c.ritardo;
        w.clock.now = 0;
        testing::runToEnd(w.clock, delivery.LanciaFileMF(job));
        EXPECT_EQ(w.clock.now, c.waited) << c.ritardo;
        EXPECT_FALSE(w.folder.exists("MF_File.txt")) << c.ritardo;
    }
}

TEST_F(ConsegnaMisuratoreTest, FPMateForwardsMFFileToTheExchangeFolder) {
    cfg.MF_Prot = kProtFPMate;
    w.folder.files().createFolder(w.cfg().GestaroFolder);
    w.folder.files().createFolder(w.cfg().GestaroFolder + "\\Epson");
    w.folder.write("MF_File.txt", "<xml/>");
    EXPECT_EQ(testing::runToEnd(w.clock, delivery.LanciaFileMF(job)), core::Esito::Consegnato);
    EXPECT_EQ(w.folder.read("Gestaro\\Epson\\Scontr.xml"), "<xml/>");
    EXPECT_FALSE(w.folder.exists("MF_File.txt"));
    EXPECT_TRUE(w.clock.waits.empty());
    EXPECT_TRUE(w.process.started.empty());
    EXPECT_FALSE(w.folder.exists("MF.log"));
}

// A receipt FPMate has not taken yet is never overwritten: the next one waits for it.
TEST_F(ConsegnaMisuratoreTest, FPMateWaitsForTheExchangeFileToBeTaken) {
    cfg.MF_Prot = kProtFPMate;
    w.folder.files().createFolder(w.cfg().GestaroFolder);
    w.folder.files().createFolder(w.cfg().GestaroFolder + "\\Epson");
    w.folder.write("MF_File.txt", "<second/>");
    w.folder.write("Gestaro\\Epson\\Scontr.xml", "<first/>");
    EXPECT_EQ(testing::runToEnd(w.clock, delivery.LanciaFileMF(job)), core::Esito::DaRiprovare);
    EXPECT_EQ(w.folder.read("Gestaro\\Epson\\Scontr.xml"), "<first/>");
    EXPECT_EQ(w.folder.read("MF_File.txt"), "<second/>");
    w.folder.files().remove(w.cfg().GestaroFolder + "\\Epson\\Scontr.xml");  // FPMate takes it
    EXPECT_EQ(testing::runToEnd(w.clock, delivery.LanciaFileMF(job)), core::Esito::Consegnato);
    EXPECT_EQ(w.folder.read("Gestaro\\Epson\\Scontr.xml"), "<second/>");
}

TEST_F(ConsegnaMisuratoreTest, FPMateWithoutExchangeFolderKeepsTheReceipt) {
    cfg.MF_Prot = kProtFPMate;
    w.folder.write("MF_File.txt", "<xml/>");
    testing::runToEnd(w.clock, delivery.LanciaFileMF(job));
    EXPECT_EQ(w.folder.read("MF_File.txt"), "<xml/>");
}

TEST_F(ConsegnaMisuratoreTest, FPMateBufferMovesTheLowestWaitingReceiptOnly) {
    cfg.MF_Prot = kProtFPMate;
    cfg.MF_Buffer = true;
    platform::Files& files = w.folder.files();
    files.createFolder(w.cfg().GestaroFolder);
    files.createFolder(w.cfg().GestaroFolder + "\\Epson");
    files.createFolder(w.cfg().GestaroFolder + "\\_Buffer");
    w.folder.write("Gestaro\\_Buffer\\#0003", "three");
    w.folder.write("Gestaro\\_Buffer\\#0005", "five");

    testing::runToEnd(w.clock, delivery.LanciaFileMF(job));
    EXPECT_EQ(w.folder.read("Gestaro\\Epson\\Scontr.xml"), "three");
    EXPECT_FALSE(w.folder.exists("Gestaro\\_Buffer\\#0003"));
    EXPECT_TRUE(w.folder.exists("Gestaro\\_Buffer\\#0005"));

    testing::runToEnd(w.clock, delivery.LanciaFileMF(job));  // FPMate has not taken the receipt yet: nothing moves
    EXPECT_EQ(w.folder.read("Gestaro\\Epson\\Scontr.xml"), "three");
    EXPECT_TRUE(w.folder.exists("Gestaro\\_Buffer\\#0005"));

    files.remove(w.cfg().GestaroFolder + "\\Epson\\Scontr.xml");
    testing::runToEnd(w.clock, delivery.LanciaFileMF(job));
    EXPECT_EQ(w.folder.read("Gestaro\\Epson\\Scontr.xml"), "five");
}

// Gestaro writes the buffered receipts: one it still has open, however it shares it, stays in the
// buffer and is moved whole once it is closed.
TEST_F(ConsegnaMisuratoreTest, FPMateBufferLeavesAReceiptItsWriterStillHoldsUntilItIsClosed) {
    cfg.MF_Prot = kProtFPMate;
    cfg.MF_Buffer = true;
    testing::HoldingFiles files{w.folder.files()};
    core::Context context{w.services(files), w.context.paths};
    context.cfg = w.cfg();
    ConsegnaMisuratore held{context, cfg};
    files.createFolder(w.cfg().GestaroFolder);
    files.createFolder(w.cfg().GestaroFolder + "\\Epson");
    files.createFolder(w.cfg().GestaroFolder + "\\_Buffer");
    w.folder.write("Gestaro\\_Buffer\\#0001", "one, half");
    files.holdShared(w.cfg().GestaroFolder + "\\_Buffer\\#0001");

    testing::runToEnd(w.clock, held.LanciaFileMF(job));
    EXPECT_FALSE(w.folder.exists("Gestaro\\Epson\\Scontr.xml"));
    EXPECT_TRUE(w.folder.exists("Gestaro\\_Buffer\\#0001"));

    w.folder.write("Gestaro\\_Buffer\\#0001", "one, whole");
    files.release(w.cfg().GestaroFolder + "\\_Buffer\\#0001");
    testing::runToEnd(w.clock, held.LanciaFileMF(job));
    EXPECT_EQ(w.folder.read("Gestaro\\Epson\\Scontr.xml"), "one, whole");
    EXPECT_FALSE(w.folder.exists("Gestaro\\_Buffer\\#0001"));
}

TEST_F(ConsegnaMisuratoreTest, FPMateBufferWithMissingFoldersDoesNothing) {
    cfg.MF_Prot = kProtFPMate;
    cfg.MF_Buffer = true;
    w.folder.files().createFolder(w.cfg().GestaroFolder);
    testing::runToEnd(w.clock, delivery.LanciaFileMF(job));  // no "\_Buffer", no "\Epson"
    w.folder.files().createFolder(w.cfg().GestaroFolder + "\\_Buffer");
    w.folder.write("Gestaro\\_Buffer\\#0001", "one");
    testing::runToEnd(w.clock, delivery.LanciaFileMF(job));  // no "\Epson": the receipt stays buffered
    EXPECT_TRUE(w.folder.exists("Gestaro\\_Buffer\\#0001"));
}

TEST_F(ConsegnaMisuratoreTest, OtherProtocolsDoNothing) {
    for (const char* prot : {"Nessuno", "Non Presente", "", "onda driver - 91", "FPMATE - 29"}) {
        cfg.MF_Prot = prot;
        testing::runToEnd(w.clock, delivery.LanciaFileMF(job));
        EXPECT_TRUE(w.process.started.empty()) << prot;
        EXPECT_TRUE(w.clock.waits.empty()) << prot;
        EXPECT_FALSE(w.folder.exists("MF_File.txt")) << prot;
        EXPECT_FALSE(w.folder.exists("MF.log")) << prot;
    }
}

TEST_F(ConsegnaMisuratoreTest, LogOffOrLogFolderMissingLeavesNoFileAndDeliveryGoesOn) {
    cfg.MF_Prot = kProtCasioDitron;
    cfg.MF_ChkLog = false;
    testing::runToEnd(w.clock, delivery.LanciaFileMF(job));
    EXPECT_FALSE(w.folder.exists("MF.log"));
    EXPECT_TRUE(w.folder.exists("MF_File.txt"));

    cfg.MF_ChkLog = true;
    w.context.paths.driverLogFolder = w.folder / "Pontix";
    w.folder.files().remove(cfg.MF_File);
    testing::runToEnd(w.clock, delivery.LanciaFileMF(job));
    EXPECT_FALSE(w.folder.exists("Pontix"));
    EXPECT_TRUE(w.folder.exists("MF_File.txt"));
}

TEST(ScriviLog, AppendsOneStampedLinePerCall) {
    World w;
    w.clock.local = {2027, 1, 2, 7, 4};
    const std::string log = w.folder / "MF.log";
    EXPECT_TRUE(ScriviLog(w.folder.files(), w.clock, log, "Invio file: C:\\x y\\\xE8.txt"));
    w.clock.local = {2027, 12, 31, 23, 59};
    EXPECT_TRUE(ScriviLog(w.folder.files(), w.clock, log, ""));
    EXPECT_EQ(w.folder.read("MF.log"),
              "02/01/2027 07:04 - Invio file: C:\\x y\\\xE8.txt\r\n31/12/2027 23:59 - \r\n");
    EXPECT_FALSE(ScriviLog(w.folder.files(), w.clock, w.folder / "none\\MF.log", "lost"));
    EXPECT_FALSE(w.folder.exists("none"));
}

}  // namespace
}  // namespace pontix::fiscal

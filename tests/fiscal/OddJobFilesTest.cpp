// Jobs the plain path handling would leave behind: names the code page cannot hold, a job whose
// file will not go once handed over, a job its writer holds. Each reaches the fiscal printer once,
// whole, and nothing stays in a working folder without a trace.
#include <gtest/gtest.h>

#include <vector>

#include "core/Trasferimento.h"
#include "fiscal/ConsegnaMisuratore.h"
#include "fiscal/CorsiaMisuratore.h"
#include "support/HoldingFiles.h"
#include "support/OddNameFiles.h"
#include "support/ProgramLoop.h"
#include "support/World.h"

namespace pontix::fiscal {
namespace {

using core::Risultato;
using testing::World;

// One program folder whose fiscal printer is a CASIO/DITRON driver, over a given file service;
// what the devices report is kept.
struct Cassa {
    explicit Cassa(World& world, platform::Files& files)
        : w(world), context(w.services(files), core::SystemPaths{w.folder.path(), w.folder.path()}) {
        context.cfg.IniPath = w.ini();
        misuratore.MF_Prot = kProtCasioDitron;
        misuratore.MF_File = w.folder / "CAS.txt";
        misuratore.MF_ChkLog = true;
        context.diario.ascolta([this](const core::Lavoro& lavoro) { reports.push_back(lavoro); });
        w.folder.files().createFolder(w.folder / "Gestaro");
        w.folder.files().createFolder(w.folder / "IN");
    }

    void pass() { testing::runToEnd(w.clock, transfer.TrasferisciFile(w.folder / "Gestaro", w.ini(), w.folder / "IN")); }
    // The resident driver takes its input away.
    std::string take() {
        const std::string bytes = w.folder.read("CAS.txt");
        w.folder.files().remove(w.folder / "CAS.txt");
        return bytes;
    }
    std::vector<Risultato> results(const std::string& file) const {
        std::vector<Risultato> out;
        for (const core::Lavoro& l : reports)
            if (l.file == file) out.push_back(l.risultato);
        return out;
    }
    bool workFoldersEmpty() {
        return w.folder.files().listFiles(w.folder / "Gestaro").empty() && w.folder.files().listFiles(w.folder / "IN").empty();
    }

    World& w;
    core::Context context;
    ConfigurazioneMisuratore misuratore;
    ConsegnaMisuratore delivery{context, misuratore};
    core::Trasferimento transfer{
        context, canaleMisuratore(context, misuratore, [this](const std::string& job) { return delivery.LanciaFileMF(job); })};
    std::vector<core::Lavoro> reports;
};

// Greek and Chinese names, as the Windows listing hands them out: the job goes through like any
// other, and the log and the history name it as the code page shows it.
TEST(OddJobFiles, NamesTheCodePageCannotHoldAreDeliveredWholeAndShownWithQuestionMarks) {
    World w;
    testing::CodePageFiles files{w.folder.files()};
    Cassa cassa{w, files};
    const struct {
        std::string listed, shown, bytes;
    } cases[] = {
        {"<03A3><03C4><03BF> 1.txt", "??? 1.txt", "greek receipt\r\n"},
        {"<6536><636E>.txt", "??.txt", "chinese receipt\r\n\xA7"},
    };
    for (const auto& c : cases) {
        w.folder.write("Gestaro\\" + testing::CodePageFiles::onDisk(c.listed), c.bytes);
        cassa.pass();
        EXPECT_EQ(cassa.take(), c.bytes) << c.shown;
        EXPECT_TRUE(cassa.workFoldersEmpty()) << c.shown;
        EXPECT_EQ(cassa.results(c.shown), std::vector<Risultato>{Risultato::Consegnato}) << c.shown;
        const std::string log = w.folder.read("MF.log");
        EXPECT_NE(log.find("Invio file: " + w.folder / "IN\\" + c.shown + "\r\n"), std::string::npos) << log;
    }
}

// Handed over once, its file refused to go: told once, never handed over again, and deleted once
// it can be; the jobs behind it are not held back.
TEST(OddJobFiles, AJobWhoseFileWillNotGoIsToldOnceAndNeverHandedOverAgain) {
    World w;
    testing::ReadOnlyFiles files{w.folder.files()};
    Cassa cassa{w, files};
    w.folder.write("Gestaro\\a.txt", "A");
    w.folder.write("Gestaro\\b.txt", "B");
    files.makeReadOnly(w.folder / "IN\\a.txt");
    cassa.pass();
    EXPECT_EQ(cassa.take(), "A");
    cassa.pass();
    EXPECT_EQ(cassa.take(), "B");
    for (int i = 0; i < 3; ++i) cassa.pass();
    EXPECT_FALSE(w.folder.exists("CAS.txt"));  // not handed over a second time
    EXPECT_EQ(cassa.results("a.txt"), (std::vector<Risultato>{Risultato::Consegnato, Risultato::NonCancellato}));
    EXPECT_TRUE(w.folder.exists("IN\\a.txt"));

    files.makeWritable(w.folder / "IN\\a.txt");
    cassa.pass();
    EXPECT_TRUE(cassa.workFoldersEmpty());
    EXPECT_FALSE(w.folder.exists("CAS.txt"));
}

// Ready jobs go in the order of their names; one its writer holds follows when it is free. Held
// for long, it is told once (history, log, tray) and still tried.
TEST(OddJobFiles, AJobHeldByItsWriterFollowsWhenFreeAndIsToldOnceWhenHeldLong) {
    World w;
    testing::HoldingFiles files{w.folder.files()};
    Cassa cassa{w, files};
    for (const char* name : {"1.txt", "2.txt", "3.txt"}) w.folder.write(std::string("Gestaro\\") + name, name);
    files.hold(w.folder / "Gestaro\\1.txt");
    std::vector<std::string> taken;
    const auto tick = [&] {
        cassa.pass();
        if (w.folder.exists("CAS.txt")) taken.push_back(cassa.take());
    };
    tick();
    tick();
    EXPECT_EQ(taken, (std::vector<std::string>{"2.txt", "3.txt"}));
    w.clock.now += core::kFermoCentesimi - 1;
    tick();
    EXPECT_TRUE(cassa.results("1.txt").empty());
    w.clock.now += 1;
    tick();
    w.clock.now += 10 * core::kFermoCentesimi;
    tick();
    EXPECT_EQ(cassa.results("1.txt"), std::vector<Risultato>{Risultato::NonSpostato});
    ASSERT_FALSE(cassa.reports.empty());
    EXPECT_EQ(cassa.reports.back().dettaglio, "in Gestaro da 30 s, riprovato");

    files.release(w.folder / "Gestaro\\1.txt");
    tick();
    EXPECT_EQ(taken, (std::vector<std::string>{"2.txt", "3.txt", "1.txt"}));
    EXPECT_EQ(cassa.results("1.txt"), (std::vector<Risultato>{Risultato::NonSpostato, Risultato::Consegnato}));
    EXPECT_TRUE(cassa.workFoldersEmpty());
}

}  // namespace
}  // namespace pontix::fiscal

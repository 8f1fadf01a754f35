#include "core/Trasferimento.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Corsie.h"
#include "support/CoreWorld.h"
#include "support/DispositivoDiProva.h"
#include "support/HoldingFiles.h"
#include "support/ProgramLoop.h"

namespace pontix::core {
namespace {

using testing::HoldingFiles;
using testing::kDispositivoDiProva;

class TrasferimentoTest : public ::testing::Test {
protected:
    TrasferimentoTest() {
        w.folder.files().createFolder(outbox);
        w.folder.files().createFolder(inbox);
        context.diario.ascolta([this](const core::Lavoro& lavoro) { reports.push_back(lavoro); });
    }

    // One pass of the first channel's transfer; every delivery notes the job's name, its bytes
    // and what the two folders held at that moment.
    void pass() { pass(transfer); }
    void pass(Trasferimento& through) { testing::runToEnd(w.clock, through.TrasferisciFile(outbox, w.ini(), inbox)); }

    struct Delivered {
        std::string name, bytes;
        std::size_t inOutbox, inInbox;
    };
    Esito record(const std::string& job) {
        Delivered d{nomeFile(job), w.folder.files().readAll(job).value_or("<missing>"), 0, 0};
        if (countFolders) {
            d.inOutbox = files.listFiles(outbox).size();
            d.inInbox = files.listFiles(inbox).size();
        }
        delivered.push_back(d);
        if (onDelivery) onDelivery();
        if (failDelivery) throw std::runtime_error("delivery failed");
        if (refused.count(d.name)) return Esito::DaRiprovare;
        return Esito::Consegnato;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Delivered& d : delivered) out.push_back(d.name);
        return out;
    }
    // A channel of the test device over a hand-shake flag of Gestaro's file (a device's own
    // channel is its lane's test).
    Trasferimento::Canale canale(const char* flag, Trasferimento::Consegna consegna) {
        return {flag, &kDispositivoDiProva, std::move(consegna), [this](const std::string& job, const std::string& target) {
                    setAside.emplace_back(job, target);
                }};
    }

    testing::CoreWorld w;
    HoldingFiles files{w.folder.files()};
    core::Context context{w.services(files),
                          core::SystemPaths{w.folder.path(), w.folder.path()}};
    std::string outbox = w.folder / "Gestaro";
    std::string inbox = w.folder / "IN";
    std::vector<Delivered> delivered;
    std::vector<std::string> other;  // the second channel's deliveries
    bool failDelivery = false;
    std::set<std::string> refused;  // names whose hand-over fails
    bool countFolders = false;
    std::function<void()> onDelivery;
    std::vector<core::Lavoro> reports;  // what the transfer told of its jobs
    std::vector<std::pair<std::string, std::string>> setAside;  // each job set aside, and where
    Trasferimento transfer{context, canale("MF_Vuoto", [this](const std::string& job) { return record(job); })};
    // A second device's, with its flag in the same INI file.
    Trasferimento otherTransfer{context, canale("Cort_Vuoto", [this](const std::string& job) {
                                    other.push_back(job);
                                    if (onDelivery) onDelivery();
                                    return Esito::Consegnato;
                                })};
};

TEST_F(TrasferimentoTest, EmptyOutboxStillSetsTheFlag) {
    w.store().ScriviIni("VARIE", "MF_Vuoto", "0", w.ini());
    w.store().ScriviIni("VARIE", "Cort_Vuoto", "0", w.ini());
    pass();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(w.store().LeggiIni("VARIE", "MF_Vuoto", "", w.ini()), "-1");
    EXPECT_EQ(w.store().LeggiIni("VARIE", "Cort_Vuoto", "", w.ini()), "0");
    pass(otherTransfer);
    EXPECT_EQ(w.store().LeggiIni("VARIE", "Cort_Vuoto", "", w.ini()), "-1");
}

TEST_F(TrasferimentoTest, MissingFoldersAreCreatedWithOrWithoutTrailingBackslash) {
    for (const char* tail : {"", "\\"}) {
        outbox = w.folder / (std::string("out") + (*tail ? "2" : "1")) + tail;
        inbox = w.folder / (std::string("in") + (*tail ? "2" : "1")) + tail;
        pass();
        EXPECT_TRUE(files.folderExists(outbox)) << outbox;
        EXPECT_TRUE(files.folderExists(inbox)) << inbox;
        files.replaceContents(outbox + (*tail ? "" : "\\") + "job.txt", "x");
        pass();
        EXPECT_FALSE(files.entryExists(outbox + (*tail ? "" : "\\") + "job.txt"));
    }
    EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(TrasferimentoTest, MovesEveryFileFirstThenDeliversAndDeletesEachInNameOrder) {
    for (const char* name : {"c.txt", "B.txt", "a.txt"}) w.folder.write(std::string("Gestaro\\") + name, name);
    const std::vector<std::string> listed{"a.txt", "B.txt", "c.txt"};  // case-blind, as Windows lists
    countFolders = true;
    pass();
    ASSERT_EQ(delivered.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(delivered[i].name, listed[i]);
        EXPECT_EQ(delivered[i].bytes, listed[i]);
        EXPECT_EQ(delivered[i].inOutbox, 0u);
        EXPECT_EQ(delivered[i].inInbox, 3 - i);  // the ones delivered before are deleted
    }
    EXPECT_TRUE(files.listFiles(outbox).empty());
    EXPECT_TRUE(files.listFiles(inbox).empty());
}

// A file in the inbox that this device did not move in (another copy of the program on the same
// folders, a file put there by hand) is a job nobody here handed over: under the name of a job
// coming in it is set aside with its trace, never deleted, and the new job goes as usual.
TEST_F(TrasferimentoTest, AnInboxFileUnderANewJobsNameIsSetAsideWithItsTrace) {
    w.folder.files().createFolder(w.folder / "Accantonati");
    w.folder.write("Accantonati\\job.txt", "earlier");
    w.folder.write("IN\\job.txt", "old");
    w.folder.write("IN\\other.txt", "not in the way");
    w.folder.write("Gestaro\\job.txt", "new");
    pass();
    ASSERT_EQ(names(), std::vector<std::string>{"job.txt"});
    EXPECT_EQ(delivered[0].bytes, "new");
    EXPECT_FALSE(w.folder.exists("IN\\job.txt"));
    EXPECT_EQ(w.folder.read("Accantonati\\job (2).txt"), "old");
    EXPECT_EQ(w.folder.read("Accantonati\\job.txt"), "earlier");
    EXPECT_EQ(w.folder.read("IN\\other.txt"), "not in the way");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].file, "job.txt");
    EXPECT_EQ(reports[0].risultato, Risultato::AccantonatoDallIngresso);
    EXPECT_EQ(reports[0].dettaglio, "in Accantonati\\job (2).txt");
}

// Handed over, its file would not go: it is deleted when a new job of its name comes, never set
// aside, which would offer a receipt already printed to be sent again.
TEST_F(TrasferimentoTest, AJobHandedOverThatWouldNotGoMakesRoomForANewJobOfItsName) {
    w.folder.write("Gestaro\\job.txt", "first");
    onDelivery = [&] { files.hold(inbox + "\\job.txt"); onDelivery = nullptr; };
    pass();
    ASSERT_TRUE(w.folder.exists("IN\\job.txt"));
    w.folder.write("Gestaro\\job.txt", "second");
    pass();
    EXPECT_EQ(names(), std::vector<std::string>{"job.txt"}) << "the second waits while the first is held";
    files.release(inbox + "\\job.txt");
    pass();
    ASSERT_EQ(names(), (std::vector<std::string>{"job.txt", "job.txt"}));
    EXPECT_EQ(delivered[1].bytes, "second");
    EXPECT_TRUE(files.listFiles(inbox).empty());
    EXPECT_FALSE(w.folder.exists("Accantonati"));
}

// Another copy of the program on the same folders: it takes a job from the outbox between this
// copy's listing and its move, and while this copy delivers a job, it sets that one aside and puts
// its own of the same name in its place. This copy neither sets the other's job aside nor
// deletes it: only the file it moved in goes.
TEST_F(TrasferimentoTest, TheJobsOfAnotherCopyOnTheSameFoldersAreNeitherSetAsideNorDeleted) {
    struct TakenMeanwhile final : testing::ForwardingFiles {
        using ForwardingFiles::ForwardingFiles;
        std::string taking;  // the outbox file the other copy takes just before this one moves it
        bool takeClosed(const std::string& from, const std::string& to) override {
            if (from == taking) ForwardingFiles::takeClosed(from, to);
            return ForwardingFiles::takeClosed(from, to);
        }
    };
    TakenMeanwhile other(w.folder.files());
    core::Context shared{w.services(other), core::SystemPaths{w.folder.path(), w.folder.path()}};
    Trasferimento copy{shared, canale("MF_Vuoto", [this](const std::string& job) { return record(job); })};
    const auto copyPass = [&] { pass(copy); };

    w.folder.write("Gestaro\\a.txt", "a");
    other.taking = outbox + "\\a.txt";
    copyPass();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(w.folder.read("IN\\a.txt"), "a") << "the other copy's job stays for it";
    EXPECT_FALSE(w.folder.exists("Accantonati"));
    w.folder.files().remove(inbox + "\\a.txt");

    w.folder.write("Gestaro\\b.txt", "mine");
    onDelivery = [&] {
        ASSERT_TRUE(w.folder.files().createFolder(w.folder / "Altrove"));
        ASSERT_TRUE(w.folder.files().rename(inbox + "\\b.txt", w.folder / "Altrove\\b.txt"));
        w.folder.write("IN\\b.txt", "the other copy's");
        onDelivery = nullptr;
    };
    copyPass();
    ASSERT_EQ(names(), std::vector<std::string>{"b.txt"});
    EXPECT_EQ(w.folder.read("IN\\b.txt"), "the other copy's");
}

TEST_F(TrasferimentoTest, AFileHeldOpenWaitsInTheOutboxAndIsDeliveredOnceLater) {
    w.folder.write("Gestaro\\held.txt", "held");
    w.folder.write("Gestaro\\free.txt", "free");
    files.hold(outbox + "\\held.txt");
    pass();
    pass();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].name, "free.txt");
    EXPECT_TRUE(w.folder.exists("Gestaro\\held.txt"));

    files.release(outbox + "\\held.txt");
    pass();
    pass();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].name, "held.txt");
    EXPECT_EQ(delivered[1].bytes, "held");
    EXPECT_TRUE(files.listFiles(outbox).empty());
    EXPECT_TRUE(files.listFiles(inbox).empty());
}

// A writer that shares its open file for reading, writing and deleting lets a rename through
// in the middle of its writing: the job is still not moved before it is closed, then goes whole.
TEST_F(TrasferimentoTest, AJobItsWriterStillHasOpenSharingEverythingWaitsAndGoesWholeOnce) {
    w.folder.write("Gestaro\\1.txt", "RIGA 1\r\n");
    w.folder.write("Gestaro\\2.txt", "ALTRO\r\n");
    files.holdShared(outbox + "\\1.txt");
    pass();
    ASSERT_TRUE(files.append(outbox + "\\1.txt", "RIGA 2\r\n"));
    pass();
    EXPECT_EQ(names(), std::vector<std::string>{"2.txt"});
    EXPECT_TRUE(w.folder.exists("Gestaro\\1.txt"));
    EXPECT_FALSE(w.folder.exists("IN\\1.txt"));

    files.release(outbox + "\\1.txt");
    pass();
    pass();
    ASSERT_EQ(names(), (std::vector<std::string>{"2.txt", "1.txt"}));
    EXPECT_EQ(delivered[1].bytes, "RIGA 1\r\nRIGA 2\r\n");
    EXPECT_TRUE(files.listFiles(outbox).empty());
    EXPECT_TRUE(files.listFiles(inbox).empty());
}

// A job that was not handed over stays in the inbox, and the ones behind it wait with it, so
// receipts reach the printer in their order once the cause has passed.
TEST_F(TrasferimentoTest, AJobNotHandedOverStaysAndHoldsBackTheOnesBehindIt) {
    for (const char* name : {"1.txt", "2.txt", "3.txt"}) w.folder.write(std::string("Gestaro\\") + name, name);
    w.store().ScriviIni("VARIE", "MF_Vuoto", "0", w.ini());
    refused = {"1.txt"};
    pass();
    pass();
    EXPECT_EQ(names(), (std::vector<std::string>{"1.txt", "1.txt"}));
    EXPECT_EQ(files.listFiles(inbox).size(), 3u);
    EXPECT_EQ(w.store().LeggiIni("VARIE", "MF_Vuoto", "", w.ini()), "-1");

    w.folder.write("Gestaro\\0.txt", "0");  // arrives meanwhile: it follows the waiting ones
    refused.clear();
    pass();
    EXPECT_EQ(names(), (std::vector<std::string>{"1.txt", "1.txt", "1.txt", "2.txt", "3.txt", "0.txt"}));
    EXPECT_TRUE(files.listFiles(inbox).empty());
    EXPECT_TRUE(files.listFiles(outbox).empty());
    EXPECT_FALSE(w.folder.exists("Accantonati"));
}

// Once a device has been failing for the retry time, its failing jobs are moved with their bytes
// into the set-aside folder, each with a log line that says where; a name already there is kept.
TEST_F(TrasferimentoTest, JobsThatKeepFailingAreSetAsideOnceWithTheirBytes) {
    w.folder.files().createFolder(w.folder / "Accantonati");
    w.folder.write("Accantonati\\a.txt", "earlier");
    for (const char* name : {"a.txt", "b.txt"}) w.folder.write(std::string("Gestaro\\") + name, name);
    refused = {"a.txt", "b.txt"};
    pass();
    w.clock.now += kRiprovaCentesimi - 1;
    pass();
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "a.txt"}));
    EXPECT_TRUE(setAside.empty());

    w.clock.now += 1;
    pass();
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "a.txt", "a.txt", "b.txt"}));
    EXPECT_TRUE(files.listFiles(inbox).empty());
    EXPECT_EQ(w.folder.read("Accantonati\\a.txt"), "earlier");
    EXPECT_EQ(w.folder.read("Accantonati\\a (2).txt"), "a.txt");
    EXPECT_EQ(w.folder.read("Accantonati\\b.txt"), "b.txt");
    // The device is told of each, with where it went.
    const std::vector<std::pair<std::string, std::string>> told{
        {inbox + "\\a.txt", w.folder / "Accantonati\\a (2).txt"}, {inbox + "\\b.txt", w.folder / "Accantonati\\b.txt"}};
    EXPECT_EQ(setAside, told);

    // One success ends the failing time: the next failure waits its own retry time again.
    refused = {"d.txt"};
    w.folder.write("Gestaro\\c.txt", "c");
    w.folder.write("Gestaro\\d.txt", "d");
    pass();
    EXPECT_TRUE(w.folder.exists("IN\\d.txt"));
    EXPECT_FALSE(w.folder.exists("Accantonati\\d.txt"));
}

// A delivery that throws has not handed its job over: it is kept like a refused one, and what
// happened is reported.
TEST_F(TrasferimentoTest, AThrowingDeliveryKeepsItsJob) {
    w.folder.write("Gestaro\\a.txt", "a");
    failDelivery = true;
    w.failures.expect();
    pass();
    EXPECT_EQ(w.failures.steps, std::vector<std::string>{"TrasferisciFile: consegna"});
    EXPECT_TRUE(w.folder.exists("IN\\a.txt"));
}

// While the job cannot even be moved aside it stays in the inbox: nothing is deleted unseen.
TEST_F(TrasferimentoTest, AJobThatCannotBeSetAsideStaysInTheInbox) {
    w.folder.write("Gestaro\\a.txt", "a");
    refused = {"a.txt"};
    pass();
    files.hold(inbox + "\\a.txt");
    w.clock.now += kRiprovaCentesimi;
    w.failures.expect();
    pass();
    EXPECT_EQ(w.failures.steps, std::vector<std::string>{"TrasferisciFile: accantona"});
    EXPECT_TRUE(w.folder.exists("IN\\a.txt"));
    files.release(inbox + "\\a.txt");
    pass();
    EXPECT_FALSE(w.folder.exists("IN\\a.txt"));
    EXPECT_EQ(w.folder.read("Accantonati\\a.txt"), "a");
}

// 1 000 files at once, empty ones and names with blanks and accented letters among them: one
// tick delivers them all, in name order, at most 101 in the inbox at a time, each exactly once,
// byte for byte.
TEST_F(TrasferimentoTest, ManyFilesAreDeliveredInGroupsExactlyOnce) {
    std::map<std::string, std::string> expected;
    for (int i = 0; i < 1000; ++i) {
        std::string name = "job " + std::to_string(i);
        if (i % 3 == 0) name += " \xE0\xE8\xEC\xF2\xF9";  // à è ì ò ù in the system code page
        name += ".txt";
        const std::string bytes = i % 7 == 0 ? "" : "receipt " + std::to_string(i) + "\r\n";
        w.folder.write("Gestaro\\" + name, bytes);
        expected[name] = bytes;
    }
    countFolders = true;
    pass();
    EXPECT_TRUE(files.listFiles(outbox).empty());
    EXPECT_TRUE(files.listFiles(inbox).empty());
    std::vector<std::string> all;
    for (const auto& [name, bytes] : expected) all.push_back(name);
    EXPECT_EQ(names(), inOrdineDiNome(all));
    std::map<std::string, std::string> got;
    for (const Delivered& d : delivered) {
        EXPECT_TRUE(got.emplace(d.name, d.bytes).second) << d.name;
        EXPECT_LE(d.inInbox, kPostiLista) << d.name;
        EXPECT_EQ(d.inOutbox + d.inInbox, 1000 - got.size() + 1) << d.name;  // nothing lost meanwhile
    }
    EXPECT_EQ(got, expected);
}

// A job that cannot be handed over holds back its group and every group after it; once it goes,
// the rest follow in one tick.
TEST_F(TrasferimentoTest, AWaitingJobHoldsBackTheLaterGroups) {
    for (int i = 0; i < 150; ++i) w.folder.write("Gestaro\\" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i) + ".txt", "x");
    refused.insert("050.txt");
    pass();
    EXPECT_EQ(delivered.size(), 51u);
    EXPECT_EQ(files.listFiles(inbox).size(), kPostiLista - 50);
    EXPECT_EQ(files.listFiles(outbox).size(), 150 - kPostiLista);
    refused.clear();
    delivered.clear();
    pass();
    EXPECT_EQ(delivered.size(), 100u);
    EXPECT_EQ(delivered.front().name, "050.txt");
    EXPECT_EQ(delivered.back().name, "149.txt");
    EXPECT_TRUE(files.listFiles(outbox).empty());
    EXPECT_TRUE(files.listFiles(inbox).empty());
}

// A file Gestaro drops while a transfer runs waits for the next tick, even one whose name comes
// first.
TEST_F(TrasferimentoTest, AFileDroppedDuringTheTransferWaitsForTheNextTick) {
    for (const char* name : {"b.txt", "c.txt"}) w.folder.write(std::string("Gestaro\\") + name, "x");
    onDelivery = [this] { w.folder.write("Gestaro\\a.txt", "late"); onDelivery = nullptr; };
    pass();
    EXPECT_EQ(names(), (std::vector<std::string>{"b.txt", "c.txt"}));
    EXPECT_TRUE(w.folder.exists("Gestaro\\a.txt"));
    pass();
    EXPECT_EQ(names(), (std::vector<std::string>{"b.txt", "c.txt", "a.txt"}));
    EXPECT_EQ(delivered.back().bytes, "late");
}

// Gestaro holds a device back while a burst of more than two groups goes through: the group
// already in the inbox finishes, and nothing more leaves the outbox until a later tick.
TEST_F(TrasferimentoTest, AHoldWrittenDuringAGroupStopsTheNextGroups) {
    struct Channel {
        Trasferimento* through;
        const char* outbox;
        const char* inbox;
        const char* flag;
    };
    for (const Channel& c : {Channel{&transfer, "Gestaro", "IN", "MF_Vuoto"},
                             Channel{&otherTransfer, "CortGestaro", "CortIN", "Cort_Vuoto"}}) {
        SCOPED_TRACE(c.flag);
        outbox = w.folder / c.outbox;
        inbox = w.folder / c.inbox;
        w.folder.files().createFolder(outbox);
        for (int i = 0; i < 250; ++i) w.folder.write(std::string(c.outbox) + "\\" + std::to_string(1000 + i) + ".txt", "x");
        std::size_t count = 0;
        onDelivery = [&] {
            if (++count == 20) context.ini.ScriviValore(c.flag, Valore::intero(false), w.ini());
        };
        pass(*c.through);
        EXPECT_EQ(count, kPostiLista);
        EXPECT_EQ(files.listFiles(outbox).size(), 250 - kPostiLista);
        EXPECT_TRUE(files.listFiles(inbox).empty());
        // The end of the transfer says it is done, as always; the next tick finds the flag true.
        EXPECT_TRUE(context.ini.LeggiFlag(c.flag, w.ini()));
        onDelivery = [&] { ++count; };
        pass(*c.through);
        EXPECT_EQ(count, 250u);
        EXPECT_TRUE(files.listFiles(outbox).empty());
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 250; ++i) expected.push_back(std::to_string(1000 + i) + ".txt");
    EXPECT_EQ(names(), expected);
    ASSERT_EQ(other.size(), 250u);
    EXPECT_EQ(other.back(), w.folder / "CortIN" + "\\1249.txt");
}

// "Esci" in the middle of a group: the job in hand finishes, and the rest of the group, never
// handed over, goes back where Gestaro put it, so the next start delivers it in its order rather
// than setting it aside. A name Gestaro has used again meanwhile keeps its job in the inbox.
TEST_F(TrasferimentoTest, AClosingMidGroupPutsTheJobsNotHandedOverBackInTheOutbox) {
    const auto name = [](int i) { return std::to_string(1000 + i) + ".txt"; };
    for (int i = 0; i < 150; ++i) w.folder.write("Gestaro\\" + name(i), "job " + std::to_string(i));
    Corsie lanes(w.clock);
    lanes.aggiungi("MF", {[&] { return transfer.TrasferisciFile(outbox, w.ini(), inbox); }}, 50);
    w.clock.now = 50;
    lanes.esegui();  // the first job, then the others' turn
    ASSERT_TRUE(lanes.inCorso());
    w.folder.write("Gestaro\\" + name(7), "a newer job of that name");
    lanes.ferma();
    while (lanes.inCorso()) lanes.esegui();

    EXPECT_EQ(names(), std::vector<std::string>{name(0)});
    EXPECT_EQ(files.listFiles(inbox), std::vector<std::string>{name(7)});
    EXPECT_EQ(files.listFiles(outbox).size(), 149u);
    EXPECT_EQ(w.folder.read("Gestaro\\" + name(1)), "job 1");
    EXPECT_EQ(w.folder.read("Gestaro\\" + name(7)), "a newer job of that name");

    // The next start sets the inbox's leftover aside; then everything else goes, in order, once.
    w.folder.files().remove(inbox + "\\" + name(7));
    delivered.clear();
    pass();
    pass();
    std::vector<std::string> expected;
    for (int i = 1; i < 150; ++i) expected.push_back(name(i));
    EXPECT_EQ(names(), expected);
    for (const Delivered& d : delivered) {
        if (d.name != name(7)) {
            EXPECT_EQ(d.bytes, "job " + std::to_string(std::stoi(d.name) - 1000)) << d.name;
        }
    }
}

TEST_F(TrasferimentoTest, EachChannelsJobsGoToItsOwnDelivery) {
    outbox = w.folder / "CortGestaro";
    inbox = w.folder / "CortIN";
    w.folder.files().createFolder(outbox);
    w.folder.write("CortGestaro\\preconto.txt", "x");
    pass(otherTransfer);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(other, std::vector<std::string>{inbox + "\\preconto.txt"});
    EXPECT_FALSE(w.folder.exists("CortIN\\preconto.txt"));
}

}  // namespace
}  // namespace pontix::core

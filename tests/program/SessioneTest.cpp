// How the previous run ended decides what a start does with the working folders: after a clean
// end, the very files it left in the outboxes are delivered in their turn; everything else (what
// a run that did not end cleanly left, what the inboxes hold, what Gestaro dropped while Pontix
// was not running) is set aside. The start line says when the previous run did not end cleanly,
// and names its report.
#include "program/Sessione.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "program/Application.h"
#include "support/FailureHook.h"
#include "support/ForwardingFiles.h"
#include "support/TestFolder.h"
#include "support/TestServices.h"
#include "support/World.h"

namespace pontix::program {
namespace {

namespace fs = std::filesystem;
using testing::World;

const Lasciato kRicevuta{"\\Gestaro\\S0001.txt", {2049, 131074, 11, 133470000000000000ull, 0}};
const Lasciato kPreconto{"\\CortGestaro\\Tavolo 4 - conto.txt", {2049, 9, 0, 1, 0}};

// The two forms read back as they were written; a text that is not exactly one of them, whole,
// reads as a run that did not end cleanly, never as a list to deliver.
TEST(SessioneTesto, OnlyAWholeCleanEndIsOne) {
    EXPECT_EQ(leggiSessione(testoInCorso()).fine, FineSessione::Interrotta);
    const StatoSessione vuota = leggiSessione(testoChiusa({}));
    EXPECT_EQ(vuota.fine, FineSessione::Regolare);
    EXPECT_TRUE(vuota.lasciati.empty());
    const std::string whole = testoChiusa({kRicevuta, kPreconto});
    const StatoSessione chiusa = leggiSessione(whole);
    EXPECT_EQ(chiusa.fine, FineSessione::Regolare);
    EXPECT_EQ(chiusa.lasciati, (std::vector<Lasciato>{kRicevuta, kPreconto}));

    // Cut short anywhere: a write that stopped, a disk that lost its end.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const StatoSessione cut = leggiSessione(std::string_view(whole).substr(0, size));
        EXPECT_EQ(cut.fine, FineSessione::Interrotta) << size;
        EXPECT_TRUE(cut.lasciati.empty()) << size;
    }
    const auto spoilt = [&](const std::string& from, const std::string& to) {
        std::string text = whole;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string spoilings[] = {
        spoilt("131074", "13x074"),                  // a number that is none
        spoilt("131074 ", "131074  "),               // a field too many
        spoilt(" \\Gestaro\\S0001.txt", ""),         // no place
        spoilt("\\Gestaro\\S0001.txt", "Gestaro\\S0001.txt"),  // not below the program folder
        spoilt("133470000000000000", "999999999999999999999"),  // past 64 bits
        spoilt("Pontix sessione", "Pontix sessione 2"),
        spoilt("chiusa", "Chiusa"),
        spoilt("\r\nfine", "\r\nfin"),
        whole + "fine\r\n",                          // something after its end
        spoilt("\r\n", "\n"),                        // another line end
        testoInCorso() + "fine\r\n",
        "",
    };
    for (const std::string& text : spoilings) EXPECT_EQ(leggiSessione(text).fine, FineSessione::Interrotta) << text;
}

using Files = std::map<std::string, std::string>;  // "Gestaro\\S0001.txt" -> its bytes

// A run that leaves a job in each working folder; then it ends (cleanly or not), something
// happens while Pontix is not running, and Pontix starts again.
class SessioneAvvioTest : public ::testing::Test {
protected:
    const Files kLasciati = {
        {"Gestaro\\S0001.txt", "scontrino 1"},  {"Gestaro\\S0002.txt", "scontrino 2"},
        {"CortGestaro\\P1.txt", "preconto 1"},  {"IN\\S0000.txt", "scontrino 0"},
        {"CortIN\\P0.txt", "preconto 0"},
    };

    // What the working folders hold, and what every start of this program folder set aside.
    static Files inCartelle(World& w) {
        Files found;
        for (const CartellaDiLavoro& c : cartelleDiLavoro()) {
            const std::string name = std::string(c.cartella).substr(1);
            for (const std::string& file : w.folder.files().listFiles(w.folder / name))
                found[name + "\\" + file] = w.folder.read(name + "\\" + file);
        }
        return found;
    }
    static Files accantonati(World& w) {
        Files found;
        for (const std::string& start : w.folder.files().listFolders(w.folder / "Accantonati"))
            for (const CartellaDiLavoro& c : cartelleDiLavoro()) {
                const std::string name = std::string(c.cartella).substr(1);
                const std::string below = "Accantonati\\" + start + "\\" + name;
                for (const std::string& file : w.folder.files().listFiles(w.folder / below))
                    found[name + "\\" + file] = w.folder.read(below + "\\" + file);
            }
        return found;
    }
    static void laterWriteTime(World& w, const std::string& name) {
        const fs::path file = w.folder.native(name);
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::hours(1));
    }
    static std::string sessione(World& w) { return w.folder.read("Sessione.txt"); }
};

TEST_F(SessioneAvvioTest, ACleanEndsUntakenFilesStayAndEverythingElseIsSetAside) {
    struct Case {
        const char* what;
        bool cleanEnd;
        std::function<void(World&)> whileDown;
        std::set<std::string> stay;
    };
    const std::set<std::string> outboxes = {"Gestaro\\S0001.txt", "Gestaro\\S0002.txt", "CortGestaro\\P1.txt"};
    const Case cases[] = {
        {"a clean end", true, [](World&) {}, outboxes},
        {"Gestaro wrote a listed file again, other bytes", true,
         [](World& w) { w.folder.write("Gestaro\\S0002.txt", "scontrino 2 riscritto"); },
         {"Gestaro\\S0001.txt", "CortGestaro\\P1.txt"}},
        {"Gestaro put a new file of the same size in a listed one's place", true,
         [](World& w) {
             w.folder.write("S0002.tmp", "scontrino 9");
             ASSERT_TRUE(w.folder.files().rename(w.folder / "S0002.tmp", w.folder / "Gestaro\\S0002.txt") ||
                         (w.folder.files().remove(w.folder / "Gestaro\\S0002.txt") &&
                          w.folder.files().rename(w.folder / "S0002.tmp", w.folder / "Gestaro\\S0002.txt")));
         },
         {"Gestaro\\S0001.txt", "CortGestaro\\P1.txt"}},
        {"Gestaro wrote a listed file in place later, bytes of the same size", true,
         [](World& w) {
             w.folder.write("Gestaro\\S0002.txt", "scontrino 9");
             laterWriteTime(w, "Gestaro\\S0002.txt");
         },
         {"Gestaro\\S0001.txt", "CortGestaro\\P1.txt"}},
        {"a listed file taken away", true, [](World& w) { w.folder.files().remove(w.folder / "Gestaro\\S0001.txt"); },
         {"Gestaro\\S0002.txt", "CortGestaro\\P1.txt"}},
        {"a file dropped while Pontix was not running", true,
         [](World& w) { w.folder.write("Gestaro\\S0003.txt", "scontrino 3"); }, outboxes},
        {"a start used the list, then crashed", true, [](World& w) { w.app.Form_Load(); }, {}},
        {"no clean end: killed, crashed, hung, a power cut", false, [](World&) {}, {}},
        {"no session file: the first run, or an older Pontix", true,
         [](World& w) { w.folder.files().remove(w.folder / "Sessione.txt"); }, {}},
        {"the session file cut before its end", true,
         [](World& w) {
             const std::string text = sessione(w);
             w.folder.write("Sessione.txt", text.substr(0, text.size() - 6));
         },
         {}},
        {"a line of the session file spoilt", true,
         [](World& w) {
             std::string text = sessione(w);
             text[text.find("\r\n", text.find("chiusa")) + 2] = 'x';
             w.folder.write("Sessione.txt", text);
         },
         {}},
        {"the session file emptied", true, [](World& w) { w.folder.write("Sessione.txt", ""); }, {}},
        {"an inbox file written into the list", true,
         [](World& w) {
             StatoSessione stato = leggiSessione(sessione(w));
             stato.lasciati.push_back({"\\IN\\S0000.txt", *w.folder.files().identityOf(w.folder / "IN\\S0000.txt")});
             w.folder.write("Sessione.txt", testoChiusa(stato.lasciati));
         },
         outboxes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.app.Form_Load();
        for (const auto& [name, bytes] : kLasciati) w.folder.write(name, bytes);
        if (c.cleanEnd) w.app.Form_Unload();
        c.whileDown(w);
        const Files before = inCartelle(w);
        const Files earlier = accantonati(w);
        const std::size_t logged = w.folder.read("Pontix.log").size();

        w.app.Form_Load();
        Files stayed, setAside = earlier;
        for (const auto& [name, bytes] : before) (c.stay.count(name) ? stayed : setAside)[name] = bytes;
        EXPECT_EQ(inCartelle(w), stayed);
        EXPECT_EQ(accantonati(w), setAside);
        EXPECT_EQ(sessione(w), testoInCorso());
        const std::string log = w.folder.read("Pontix.log").substr(logged);  // this start's
        const std::size_t count = c.stay.size();
        if (count > 0) {
            EXPECT_NE(log.find("Avvio: " + std::to_string(count) + " lavori lasciati in attesa alla chiusura, da consegnare"),
                      std::string::npos)
                << log;
        } else {
            EXPECT_EQ(log.find("lasciati in attesa alla chiusura"), std::string::npos) << log;
        }
    }
}

// A start that cannot mark its run leaves nothing in the outboxes: a crash later would find the
// old list, not this run's mark.
class SessionFileRefused final : public testing::ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;
    bool replaceContents(const std::string& p, const std::string& b) override {
        return !(refuse && p.ends_with("Sessione.txt")) && ForwardingFiles::replaceContents(p, b);
    }
    bool refuse = false;
};

TEST(SessioneSegno, AStartThatCannotMarkItsRunLeavesNothing) {
    World w;
    SessionFileRefused files{w.folder.files()};
    core::Context context{w.services(files), core::SystemPaths{w.folder.path(), w.folder.path()}};
    Application app(context);
    app.Form_Load();
    w.folder.write("Gestaro\\S0001.txt", "scontrino 1");
    app.Form_Unload();
    files.refuse = true;
    w.failures.expect();
    app.Form_Load();
    EXPECT_EQ(w.failures.steps, std::vector<std::string>{"Form_Load: sessione"});
    EXPECT_FALSE(w.folder.exists("Gestaro\\S0001.txt"));
    EXPECT_EQ(w.folder.read("Accantonati\\2026-12-18 09.05.07\\Gestaro\\S0001.txt"), "scontrino 1");
}

// The start line says that the previous run did not end cleanly, and names the newest report
// written since that run started; a clean end, or no session file, says nothing of the kind.
TEST(SessioneAvvio, TheStartLineTellsOfARunThatDidNotEndCleanlyAndItsReport) {
    struct Report {
        const char* name;
        int minutesAfterTheRunStarted;
    };
    struct Case {
        const char* what;
        std::function<void(World&)> before;  // after the previous run's start
        std::vector<Report> reports;
        std::string said;
    };
    const std::string unclean = " (la sessione precedente non si \xE8 chiusa regolarmente; ";
    const Case cases[] = {
        {"the first run", [](World& w) { w.folder.files().remove(w.folder / "Sessione.txt"); },
         {{"Pontix 2026-12-18 09.05.08.dmp", 1}}, ""},
        {"a clean end", [](World& w) { w.app.Form_Unload(); }, {{"Pontix 2026-12-18 09.05.08.dmp", 1}}, ""},
        {"a crash without a report", [](World&) {}, {}, unclean + "nessun rapporto)"},
        {"a crash with its report", [](World&) {}, {{"Pontix 2026-12-18 09.05.08.dmp", 1}},
         unclean + "rapporto in Rapporti\\Pontix 2026-12-18 09.05.08.dmp)"},
        {"only reports of earlier runs", [](World&) {},
         {{"Pontix 2026-12-17 20.00.00.dmp", -60}, {"Pontix 2026-12-18 08.00.00 bloccato.dmp", -1}},
         unclean + "nessun rapporto)"},
        {"the newest by its write time, whatever its name", [](World&) {},
         {{"Pontix 2026-12-17 20.00.00.dmp", -60},
          {"Pontix 2026-12-18 09.06.00.dmp", 1},
          {"Pontix 2026-12-18 09.05.30 bloccato.dmp", 2},
          {"Pontix 2026-12-18 09.07.00.txt", 3},
          {"note.DMP.txt", 4}},
         unclean + "rapporto in Rapporti\\Pontix 2026-12-18 09.05.30 bloccato.dmp)"},
        {"a session file that cannot be read whole", [](World& w) { w.folder.write("Sessione.txt", "Pontix sess"); },
         {{"Pontix 2026-12-18 09.05.08.dmp", 1}}, unclean + "rapporto in Rapporti\\Pontix 2026-12-18 09.05.08.dmp)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.app.Form_Load();
        const auto started = fs::last_write_time(w.folder.native("Sessione.txt"));
        c.before(w);
        if (!c.reports.empty()) {
            ASSERT_TRUE(w.folder.files().createFolder(w.folder / "Rapporti"));
        }
        for (const Report& r : c.reports) {
            w.folder.write(std::string("Rapporti\\") + r.name, "MDMP");
            fs::last_write_time(w.folder.native(std::string("Rapporti\\") + r.name),
                                started + std::chrono::minutes(r.minutesAfterTheRunStarted));
        }
        w.app.Form_Load();
        const std::string log = w.folder.read("Pontix.log");
        const std::size_t at = log.rfind("18/12/2026 09:05:07 - Avvio: Pontix versione ");
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.substr(at, log.find("\r\n", at) - at), "18/12/2026 09:05:07 - Avvio: " + w.app.descrizione() + c.said);
    }
}

// The program at work over one program folder, as a start of Pontix.exe makes it.
struct Till : testing::TestServices {
    explicit Till(testing::TestFolder& folder)
        : context(services(folder.files()), core::SystemPaths{folder.path(), folder.path()}), app(context) {}

    // The program's loop, with the fiscal driver answering every receipt it is started for,
    // until `done` or a generous bound.
    void runUntil(const std::function<bool()>& done, testing::TestFolder& folder, std::vector<std::string>& handed) {
        for (int turn = 0; turn < 100000 && !done(); ++turn) {
            const auto due = app.prossimaScadenza();
            if (!due) break;
            if (*due > clock.now) clock.now = *due;
            app.esegui();
            for (; answered < process.started.size(); ++answered) {
                handed.push_back(folder.read("MF_File.txt"));
                folder.write("out.txt", "OK");
            }
        }
    }

    core::Context context;
    Application app;
    std::size_t answered = 0;
};

class SessioneConsegnaTest : public ::testing::Test, public testing::FailureHook {
protected:
    SessioneConsegnaTest() {
        folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\nMF_Active=-1\r\nMF_Prot=ONDA DRIVER - 91\r\nMF_File=" +
                                        (folder / "MF_File.txt") + "\r\nMF_File_Output=" + (folder / "out.txt") +
                                        "\r\nMF_Driver=C:\\Onda\\OndaDriver.exe\r\nMF_Ritardo=5\r\n");
    }
    static std::string receipt(int i) { return std::string("S") + std::to_string(100 + i) + ".txt"; }
    static std::string bytes(int i) { return std::string("SCONTRINO ") + std::to_string(i) + "\r\n"; }
    std::size_t inFolder(const char* name) { return folder.files().listFiles(folder / name).size(); }

    testing::TestFolder folder;
    std::vector<std::string> handed;  // what the driver was given, in order
};

// "Esci" (or the close message) in the middle of a burst: the receipt in hand finishes, the rest
// go back to "\Gestaro", and the next start delivers every one of them once, in order; nothing
// is set aside.
TEST_F(SessioneConsegnaTest, ACloseMidBurstThenAStartDeliversEveryReceiptOnceInOrder) {
    auto first = std::make_unique<Till>(folder);
    first->app.Form_Load();
    for (int i = 1; i <= 20; ++i) folder.write("Gestaro\\" + receipt(i), bytes(i));
    first->runUntil([&] { return handed.size() >= 5; }, folder, handed);
    first->messages.answers.push_back(platform::MessageAnswer::Yes);
    first->app.Esci();
    first->runUntil([&] { return first->shell.unloaded; }, folder, handed);
    ASSERT_TRUE(first->shell.unloaded);
    first->app.Form_Unload();
    const std::size_t before = handed.size();
    EXPECT_EQ(inFolder("IN"), 0u);
    EXPECT_EQ(inFolder("Gestaro"), 20 - before);
    first.reset();

    Till second(folder);
    second.app.Form_Load();
    second.runUntil([&] { return handed.size() == 20 && inFolder("Gestaro") + inFolder("IN") == 0; }, folder, handed);
    std::vector<std::string> expected;
    for (int i = 1; i <= 20; ++i) expected.push_back(bytes(i));
    EXPECT_EQ(handed, expected);
    EXPECT_FALSE(folder.files().entryExists(folder / "Accantonati"));
    EXPECT_NE(folder.read("Pontix.log").find("Avvio: " + std::to_string(20 - before) +
                                             " lavori lasciati in attesa alla chiusura, da consegnare"),
              std::string::npos);
}

// The session ending while a receipt is with its driver: no time to put anything back. The
// receipts already taken into "\IN" are set aside at the next start, with their trace; what
// Gestaro dropped meanwhile, still in "\Gestaro", is delivered.
TEST_F(SessioneConsegnaTest, TheSessionEndingMidDeliverySetsTheInboxAsideAndDeliversTheOutbox) {
    auto first = std::make_unique<Till>(folder);
    first->app.Form_Load();
    first->process.endAtOnce = false;
    for (int i = 1; i <= 3; ++i) folder.write("Gestaro\\" + receipt(i), bytes(i));
    for (int turn = 0; turn < 10 && first->process.started.empty(); ++turn) {
        first->clock.now = *first->app.prossimaScadenza();
        first->app.esegui();
    }
    ASSERT_EQ(first->process.started.size(), 1u);  // receipt 1 with its driver, 2 and 3 in "\IN"
    for (int i = 4; i <= 5; ++i) folder.write("Gestaro\\" + receipt(i), bytes(i));
    first->app.Form_Unload();
    first.reset();

    Till second(folder);
    second.app.Form_Load();
    Files setAside;
    for (const std::string& start : folder.files().listFolders(folder / "Accantonati"))
        for (const std::string& file : folder.files().listFiles(folder / ("Accantonati\\" + start + "\\IN")))
            setAside[file] = folder.read("Accantonati\\" + start + "\\IN\\" + file);
    EXPECT_EQ(setAside, (Files{{receipt(1), bytes(1)}, {receipt(2), bytes(2)}, {receipt(3), bytes(3)}}));
    EXPECT_NE(folder.read("Pontix.log").find("Misuratore fiscale - " + receipt(2) + " - messo da parte all'avvio"),
              std::string::npos);
    second.runUntil([&] { return handed.size() == 2 && inFolder("Gestaro") + inFolder("IN") == 0; }, folder, handed);
    EXPECT_EQ(handed, (std::vector<std::string>{bytes(4), bytes(5)}));
}

}  // namespace
}  // namespace pontix::program

// A set-aside job sent back to its device by hand: only after a Yes to a question that names
// the device, once, into the outbox; and the folder that holds it, opened for the user.
#include "fiscal/DispositivoMisuratore.h"
#include "program/LavoriAccantonati.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fiscal/ConsegnaMisuratore.h"
#include "support/World.h"

namespace pontix::program {
namespace {

using core::Risultato;
using platform::MessageAnswer;

// A receipt for the ONDA driver whose folder is missing: never handed over, set aside after 30 s.
class LavoriAccantonatiTest : public ::testing::Test {
protected:
    void SetUp() override {
        fiscal::ConfigurazioneMisuratore& cfg = w.cfgMisuratore();
        cfg.MF_Active = true;
        cfg.MF_Prot = fiscal::kProtOnda;
        cfg.MF_File = w.folder / "Driver\\MF_File.txt";
        cfg.MF_File_Output = w.folder / "Driver\\MF_Output.txt";
        cfg.MF_Driver = "C:\\Onda\\OndaDriver.exe";
        cfg.MF_Ritardo = 1;
        ASSERT_TRUE(w.folder.files().createFolder(w.folder / "Gestaro"));
        w.folder.write("Gestaro\\SCONTRINO.TXT", "SCONTRINO 1\r\n");
        w.round();
        w.clock.now += core::kRiprovaCentesimi;
        w.round();
        ASSERT_TRUE(w.folder.exists("Accantonati\\SCONTRINO.TXT"));
        ASSERT_EQ(entry().lavoro.risultato, Risultato::Accantonato);
        // Before it, the tries of the hand-over are one entry.
        const VoceStorico& tried = w.app.storico().voci()[1];
        ASSERT_EQ(tried.lavoro.risultato, Risultato::NonConsegnato);
        ASSERT_EQ(tried.tentativi, 2);
        setAside = entry().numero;
    }
    const VoceStorico& entry() { return w.app.storico().voci().front(); }
    const VoceStorico& entryOf(std::uint64_t numero) { return *w.app.storico().voce(numero); }
    LavoriAccantonati& accantonati() { return w.app.accantonati(); }
    // The driver's folder is back and answers every receipt.
    void driverBack() {
        ASSERT_TRUE(w.folder.files().createFolder(w.folder / "Driver"));
        w.clock.onWait = [&] {
            if (w.folder.exists("Driver\\MF_File.txt")) w.folder.write("Driver\\MF_Output.txt", "OK");
        };
    }

    testing::World w;
    std::uint64_t setAside = 0;
};

TEST_F(LavoriAccantonatiTest, AfterYesTheReceiptGoesBackOnceAndPrintsOnce) {
    EXPECT_TRUE(accantonati().rimandabile(entry()));
    w.messages.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(accantonati().rimanda(setAside));
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text,
              "Rimandare SCONTRINO.TXT al misuratore fiscale?\r\n\r\n"
              "Se lo scontrino era stato stampato comunque, verr\xE0 stampato una seconda volta.");
    EXPECT_EQ(w.messages.shown[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_FALSE(w.folder.exists("Accantonati\\SCONTRINO.TXT"));
    EXPECT_EQ(w.folder.read("Gestaro\\SCONTRINO.TXT"), "SCONTRINO 1\r\n");
    EXPECT_EQ(entry().lavoro.risultato, Risultato::Rimandato);
    EXPECT_EQ(entry().lavoro.dettaglio, "da Accantonati\\SCONTRINO.TXT");
    EXPECT_TRUE(entryOf(setAside).rimandato);
    EXPECT_FALSE(accantonati().rimandabile(entryOf(setAside)));
    EXPECT_NE(w.folder.read("Pontix.log").find(" - Misuratore fiscale - SCONTRINO.TXT - rimandato (da Accantonati\\SCONTRINO.TXT)\r\n"),
              std::string::npos);

    // The second click of a double click: no question, nothing moved.
    w.messages.answers = {MessageAnswer::Yes};
    EXPECT_FALSE(accantonati().rimanda(setAside));
    EXPECT_EQ(w.messages.shown.size(), 1u);

    driverBack();
    w.process.started.clear();
    for (int tick = 0; tick < 3; ++tick) w.round();
    EXPECT_EQ(w.process.started.size(), 1u);
    EXPECT_EQ(entry().lavoro.risultato, Risultato::Risposto);
    EXPECT_FALSE(w.folder.exists("Gestaro\\SCONTRINO.TXT"));
}

TEST_F(LavoriAccantonatiTest, AfterNoNothingMoves) {
    w.messages.answers = {MessageAnswer::No};
    EXPECT_FALSE(accantonati().rimanda(setAside));
    EXPECT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.folder.read("Accantonati\\SCONTRINO.TXT"), "SCONTRINO 1\r\n");
    EXPECT_FALSE(w.folder.exists("Gestaro\\SCONTRINO.TXT"));
    EXPECT_EQ(entry().numero, setAside);
    EXPECT_TRUE(accantonati().rimandabile(entry()));
    driverBack();
    w.process.started.clear();
    w.round();
    EXPECT_TRUE(w.process.started.empty());
}

// Gestaro's next receipt of the same name is waiting: neither replaces the other, both go.
TEST_F(LavoriAccantonatiTest, AResendBesideANewReceiptOfTheSameNameReplacesNothing) {
    w.folder.write("Gestaro\\SCONTRINO.TXT", "SCONTRINO 2\r\n");
    w.messages.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(accantonati().rimanda(setAside));
    EXPECT_EQ(w.folder.read("Gestaro\\SCONTRINO.TXT"), "SCONTRINO 2\r\n");
    EXPECT_EQ(w.folder.read("Gestaro\\SCONTRINO (2).TXT"), "SCONTRINO 1\r\n");
    EXPECT_EQ(entry().lavoro.file, "SCONTRINO (2).TXT");
    driverBack();
    w.process.started.clear();
    w.round();
    EXPECT_EQ(w.process.started.size(), 2u);
}

// A question dispatches messages: a click that comes while it is open asks nothing more.
TEST_F(LavoriAccantonatiTest, AClickWhileTheQuestionIsOpenDoesNothing) {
    // Calls back before it returns its Yes, as a real box does when its message loop dispatches a
    // click. The nested call therefore runs while the outer rimanda is still waiting for the
    // answer.
    struct Reentering final : platform::Messages {
        std::function<void()> whileOpen;
        int asked = 0;
        platform::MessageAnswer show(const std::string&, platform::MessageButtons, platform::MessageIcon) override {
            ++asked;
            if (whileOpen) whileOpen();
            return MessageAnswer::Yes;
        }
    };
    Reentering messages;
    // The same fakes as the World's except for the messages, so the second object works on the
    // same folders but asks through the box above.
    const core::Services services{.files = w.folder.files(),
                                  .clock = w.clock,
                                  .messages = messages,
                                  .protection = w.protection,
                                  .locale = w.locale,
                                  .process = w.process,
                                  .shell = w.shell,
                                  .porte = testing::porteDi(w.display, w.courtesy),
                                  .printer = w.printer};
    core::Context context(services, w.context.paths);
    // The application hands its history out read-only, but the second object must mark entries in
    // that very history, because setAside is a number in it.
    StoricoLavori& storico = const_cast<StoricoLavori&>(w.app.storico());
    LavoriAccantonati second(context, storico);
    // Passes what this context's diario records on to the shared history, so that the resend made
    // here is entered there as well.
    context.diario.ascolta([&](const core::Lavoro& l) { storico.registra(l); });
    // Starts as true, so the false expected below proves that the nested call really ran and was
    // refused.
    bool inner = true;
    messages.whileOpen = [&] { inner = second.rimanda(setAside); };
    EXPECT_TRUE(second.rimanda(setAside));
    EXPECT_FALSE(inner);
    EXPECT_EQ(messages.asked, 1);
    EXPECT_EQ(w.folder.read("Gestaro\\SCONTRINO.TXT"), "SCONTRINO 1\r\n");
}

// A question that fails (its box could not be shown) has still ended: the next click asks again.
TEST_F(LavoriAccantonatiTest, AQuestionThatFailsLeavesTheNextClickAsking) {
    w.messages.whileShown = [] { throw std::runtime_error("no box"); };
    EXPECT_THROW(accantonati().rimanda(setAside), std::runtime_error);
    w.messages.whileShown = nullptr;
    w.messages.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(accantonati().rimanda(setAside));
    EXPECT_EQ(w.messages.shown.size(), 2u);
    EXPECT_EQ(w.folder.read("Gestaro\\SCONTRINO.TXT"), "SCONTRINO 1\r\n");
}

// A job found in the inbox under a new job's name, set aside: nobody here handed it over, so it
// can be sent again like any set-aside job.
TEST_F(LavoriAccantonatiTest, AJobSetAsideFromTheInboxCanBeSentAgain) {
    w.folder.write("Accantonati\\S2.txt", "SCONTRINO 2\r\n");
    w.context.diario.registra(fiscal::kDispositivoMisuratore, w.folder / "IN\\S2.txt", Risultato::AccantonatoDallIngresso,
                              "in Accantonati\\S2.txt");
    ASSERT_TRUE(accantonati().rimandabile(entry()));
    w.messages.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(accantonati().rimanda(entry().numero));
    EXPECT_EQ(w.folder.read("Gestaro\\S2.txt"), "SCONTRINO 2\r\n");
    EXPECT_EQ(entry().lavoro.dettaglio, "da Accantonati\\S2.txt");
}

TEST_F(LavoriAccantonatiTest, TheFolderOfASetAsideJobOpensAndNothingElse) {
    ASSERT_TRUE(accantonati().apriCartella(setAside));
    EXPECT_EQ(w.shell.openedFolders, (std::vector<std::string>{w.folder / "Accantonati"}));
    // Entries that are no set-aside job, or whose place leads out of the set-aside jobs.
    const struct {
        Risultato risultato;
        const char* dettaglio;
    } others[] = {
        {Risultato::Risposto, ""},
        {Risultato::Accantonato, "in RF.txt.non stampato 1.txt"},
        {Risultato::Accantonato, "in Accantonati\\..\\..\\Windows\\x.txt"},
        {Risultato::Accantonato, "in Accantonati\\C:\\x.txt"},
        {Risultato::AccantonatoAllAvvio, "in Accantonati\\..\\IN"},
    };
    for (const auto& o : others) {
        // Each record becomes the newest entry, so entry() below is the one just made up. Its text
        // alone must be enough to refuse both the opening and the resend.
        w.context.diario.registra(fiscal::kDispositivoMisuratore, "x.txt", o.risultato, o.dettaglio);
        EXPECT_FALSE(accantonati().apriCartella(entry().numero)) << o.dettaglio;
        EXPECT_FALSE(accantonati().rimandabile(entry())) << o.dettaglio;
    }
    // Still the one folder opened at the start: the refused entries opened nothing.
    EXPECT_EQ(w.shell.openedFolders.size(), 1u);
}

TEST(NomeSemplice, OnlyAPlainNameInsideItsFolder) {
    for (const char* plain : {"S1.txt", "SCONTRINO.TXT", "a - stampato (1).txt", "S1", ".nascosto", "a..b.txt",
                              "Ricevuta.txt.non stampato 1.txt", "caff\xE8.txt"})
        EXPECT_TRUE(nomeSemplice(plain)) << plain;
    for (const char* other : {"", ".", "..", "...", ". .", "..\\..\\fuori.txt", "..\\fuori.txt", "a\\b.txt", "a/b.txt",
                              "/fuori.txt", "\\\\server\\share\\x.txt", "C:x.txt", "C:", "x.txt.", "x.txt ", "a<b",
                              "a>b", "a|b", "a?b", "a*b", "a\"b", "a\tb", "a\nb"})
        EXPECT_FALSE(nomeSemplice(other)) << other;
}

// A history row read back from a Pontix.log edited by hand: the set-aside folder is genuine, its
// file name climbs. Neither "Rimanda" nor "Apri cartella" is offered for it, and nothing moves.
TEST(LavoriAccantonatiDalLog, ARowWhoseFileNameIsAPathIsNeverOffered) {
    testing::World w;
    w.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\n");
    ASSERT_TRUE(w.folder.files().createFolder(w.folder / "Accantonati"));
    w.folder.write("Accantonati\\fuori.txt", "SCONTRINO\r\n");
    w.folder.write("Accantonati\\SCONTRINO.TXT", "SCONTRINO\r\n");
    w.folder.write("Pontix.log",
                   "18/12/2026 08:00:00 - Misuratore fiscale - ..\\..\\fuori.txt - messo da parte (in Accantonati\\fuori.txt)\r\n"
                   "18/12/2026 08:00:01 - Misuratore fiscale - C:fuori.txt - messo da parte (in Accantonati\\fuori.txt)\r\n"
                   "18/12/2026 08:00:02 - Misuratore fiscale - SCONTRINO.TXT - messo da parte (in Accantonati\\SCONTRINO.TXT)\r\n");
    w.app.Form_Load();
    const auto& voci = w.app.storico().voci();
    ASSERT_EQ(voci.size(), 3u);
    ASSERT_EQ(voci[0].lavoro.file, "SCONTRINO.TXT");
    EXPECT_TRUE(w.app.accantonati().rimandabile(voci[0]));
    for (const VoceStorico* v : {&voci[1], &voci[2]}) {
        SCOPED_TRACE(v->lavoro.file);
        EXPECT_FALSE(w.app.accantonati().rimandabile(*v));
        EXPECT_FALSE(w.app.accantonati().cartella(*v));
        w.messages.answers = {MessageAnswer::Yes};
        EXPECT_FALSE(w.app.accantonati().rimanda(v->numero));
        EXPECT_FALSE(w.app.accantonati().apriCartella(v->numero));
    }
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_TRUE(w.shell.openedFolders.empty());
    EXPECT_EQ(w.folder.read("Accantonati\\fuori.txt"), "SCONTRINO\r\n");
}

}  // namespace
}  // namespace pontix::program

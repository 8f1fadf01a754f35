// The devices' lanes woken by their watches, with the real transfer and the hand-shake flags on
// the fake clock: Gestaro's hold is honoured however fast the lanes are woken, and its release
// lets the held receipts go at once.
#include <gtest/gtest.h>

#include "fiscal/CorsiaMisuratore.h"
#include "fiscal/DispositivoMisuratore.h"
#include "program/Dispositivi.h"
#include "support/FakeFolderWatch.h"
#include "support/HoldingFiles.h"
#include "support/World.h"

namespace pontix::program {
namespace {

using testing::FakeFolderWatch;
using testing::HoldingFiles;
using testing::World;

constexpr std::int64_t kLong = 360000;

class WakeCycleTest : public ::testing::Test {
public:
    WakeCycleTest() {
        for (const char* f : {"Gestaro", "IN", "CortGestaro", "CortIN"}) w.folder.files().createFolder(w.folder / f);
        watch.existing = {w.folder.path(), w.folder / "Gestaro"};
        cfg.IniPath = w.ini();
        misuratore.cfg().MF_Active = true;
        misuratore.cfg().MF_File = w.folder / "MF_File.txt";
        aggiungiCorsie();
        cycle.rifaiOsservazioni();
    }

    void flag(const char* value) {
        w.store().ScriviIni("VARIE", "MF_Vuoto", value, w.ini());
        watch.appears(w.folder.path(), "_Pontix.ini");
    }
    void drop(const std::string& name) {
        w.folder.write("Gestaro\\" + name, name);
        watch.appears(w.folder / "Gestaro", name);
    }
    // The program's loop until `until`, from one due time to the next.
    void runUntil(std::int64_t until) { testing::runUntil(cycle, w.clock, until); }

    World w;
    HoldingFiles files{w.folder.files()};
    FakeFolderWatch watch;
    core::Services services = [this] {
        core::Services s = w.services(files);
        s.cartelle = &watch;
        return s;
    }();
    core::Context context{services, core::SystemPaths{w.folder.path(), w.folder.path()}};
    core::Configurazione& cfg = context.cfg;
    std::vector<std::string> delivered;
    std::function<void()> duringDelivery;
    DispositiviAlLavoro dispositivi = creaDispositivi(context);
    fiscal::DispositivoMisuratore& misuratore = tipizzato<fiscal::DispositivoMisuratore>(dispositivi, context);
    core::Corsie cycle{context.services.clock, &context.osservatorio};
    // The program's lanes, the fiscal printer's handing its receipts to the stand-in.
    void aggiungiCorsie() {
        const core::Trasferimento::Consegna standIn = [this](const std::string& job) {
            delivered.push_back(std::to_string(w.clock.now) + " " + core::nomeFile(job));
            if (duringDelivery) duringDelivery();
            return core::Esito::Consegnato;
        };
        for (const auto& d : dispositivi) {
            const bool fiscale = &d->descrizione() == &fiscal::kDispositivoMisuratore;
            cycle.aggiungi(nomeCorsia(d->descrizione()),
                           fiscale ? fiscal::corsiaMisuratore(context, misuratore.cfg(), standIn) : d->corsia(),
                           kIntervalloPolling, kLong);
        }
    }
};

TEST_F(WakeCycleTest, AReceiptDroppedGoesAtOnceAndAReleaseLetsTheHeldOnesGoAtOnce) {
    ASSERT_TRUE(watch.watching(w.folder / "Gestaro"));
    w.clock.now = 10;
    drop("a.txt");
    runUntil(20);
    flag("0");
    w.clock.now = 30;
    drop("b.txt");
    drop("c.txt");
    runUntil(1000);
    EXPECT_EQ(delivered, std::vector<std::string>{"10 a.txt"}) << "held, however often it is woken";
    flag("-1");
    runUntil(1010);
    EXPECT_EQ(delivered, (std::vector<std::string>{"10 a.txt", "1000 b.txt", "1000 c.txt"}));
}

// Gestaro holds by writing its flag false again and again; the transfer writes it back true
// after a pass. The next pass comes a poll interval later, as it always has, so that Gestaro's
// next "0" is there before it: a change seen meanwhile does not bring it forward.
TEST_F(WakeCycleTest, AFlagWrittenBackOverAHoldKeepsTheNextPassAPollIntervalAway) {
    duringDelivery = [this] {
        duringDelivery = {};
        flag("0");
        drop("b.txt");
    };
    w.clock.now = 10;
    drop("a.txt");
    runUntil(20);
    EXPECT_EQ(w.store().LeggiIni("VARIE", "MF_Vuoto", "", w.ini()), "-1") << "written back over the hold";
    runUntil(50);
    flag("0");  // Gestaro holds again in time
    runUntil(2000);
    EXPECT_EQ(delivered, std::vector<std::string>{"10 a.txt"});
    flag("-1");
    runUntil(2010);
    EXPECT_EQ(delivered, (std::vector<std::string>{"10 a.txt", "2000 b.txt"}));
}

// Its writer closing it tells nothing: a receipt it held is tried again on the poll interval.
TEST_F(WakeCycleTest, AReceiptItsWriterStillHoldsIsTriedOnThePollIntervalUntilItGoes) {
    w.clock.now = 10;
    drop("a.txt");
    files.holdShared(w.folder / "Gestaro\\a.txt");
    drop("a.txt");  // a line more
    runUntil(70);
    files.release(w.folder / "Gestaro\\a.txt");
    runUntil(200);
    EXPECT_EQ(delivered, std::vector<std::string>{"110 a.txt"}) << "tried at 10, 60 and 110";
}

}  // namespace
}  // namespace pontix::program

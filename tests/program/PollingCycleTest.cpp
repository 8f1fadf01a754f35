// The devices' looks in the program's lanes, delivering to stand-ins.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/Corsie.h"
#include "courtesy/CorsiaPreconto.h"
#include "courtesy/DispositivoPreconto.h"
#include "display/CorsiaDisplay.h"
#include "display/DispositivoDisplay.h"
#include "fiscal/CorsiaMisuratore.h"
#include "fiscal/DispositivoMisuratore.h"
#include "program/Dispositivi.h"
#include "receipt/CorsiaRicevute.h"
#include "receipt/DispositivoRicevute.h"
#include "support/HoldingFiles.h"
#include "support/World.h"

namespace pontix::program {
namespace {

using core::Configurazione;
using core::Context;
using core::Valore;
using testing::HoldingFiles;
using testing::World;

// A tick with every device routine replaced by one that notes its call.
class PollingCycleTest : public ::testing::Test {
public:
    // Sets up a state in which all four devices have a job and every condition to run, so that a
    // test takes away one thing and sees what stops.
    PollingCycleTest() {
        for (const char* f : {"Gestaro", "IN", "CortGestaro", "CortIN"}) w.folder.files().createFolder(w.folder / f);
        cfg.IniPath = w.ini();
        schermo.Display_Active = true;
        schermo.Display_File = w.folder / "Display.txt";
        misuratore.MF_Active = true;
        misuratore.MF_File = w.folder / "MF_File.txt";
        misuratore.MF_File_Output = w.folder / "MF_Output.txt";
        ricevute.RF_Active = true;
        ricevute.RF_File = w.folder / "Ricevuta.txt";
        ricevute.RF_Stampante = "EPSON TM-L90";
        // The receipt look wants a serial value above zero. Any such number would do here, as the
        // rows of the condition table show.
        ricevute.RF_Seriale = Valore::numero(10000);
        preconto.Cort_Active = true;
        w.folder.write("Display.txt", "d");
        w.folder.write("Ricevuta.txt", "r");
        w.folder.write("Gestaro\\scontrino.txt", "s");
        w.folder.write("CortGestaro\\preconto.txt", "p");
        // Each device's own look, in the order of the program's lanes, delivering to the stand-ins.
        const auto lane = [this](const core::DescrizioneDispositivo& d, std::function<core::Task<>()> giro) {
            // The name given to the lane is the one a failure is reported under, such as
            // giroDisplay.
            cycle.aggiungi(nomeCorsia(d), {std::move(giro)}, kIntervalloPolling);
        };
        // The lambdas capture the fixture and read its configurations at each look, so a test can
        // change a setting between rounds without building the lanes again. The order of these
        // four calls is the order of the looks in a round.
        lane(display::kDispositivoDisplay, [this] { return display::giroDisplay(context, schermo, lanciaFileDLY); });
        lane(fiscal::kDispositivoMisuratore, [this] { return fiscal::giroMisuratore(context, misuratore, transfer); });
        lane(receipt::kDispositivoRicevute, [this] { return receipt::giroRicevute(context, ricevute, lanciaFileRF); });
        lane(courtesy::kDispositivoPreconto,
             [this] { return courtesy::giroPreconto(context, preconto, precontoTransfer); });
    }

    void flag(const char* key, const char* value) { w.store().ScriviIni("VARIE", key, value, w.ini()); }
    // The default tells a key that is missing from one that is there but blank.
    std::string flag(const char* key) { return w.store().LeggiIni("VARIE", key, "<none>", w.ini()); }
    // A round of the four looks on the program's loop.
    void round() { testing::runRound(cycle, w.clock, kIntervalloPolling); }

    // The order of the members matters: they are built from the top down and destroyed from the
    // bottom up. The context needs the world and the file layer, the transfers need the context
    // and the configurations, and the lanes come last because their looks use everything above
    // them.
    World w;
    // Wraps the folder's files so that a test can hold one as if another program had it open. The
    // program under test goes through this layer, while w.folder works on the files directly.
    HoldingFiles files{w.folder.files()};
    Context context{w.services(files), core::SystemPaths{w.folder.path(), w.folder.path()}};
    // A reference to the context's own configuration, not a copy: assigning to it changes what the
    // looks see.
    Configurazione& cfg = context.cfg;
    display::ConfigurazioneDisplay schermo;
    fiscal::ConfigurazioneMisuratore misuratore;
    receipt::ConfigurazioneRicevute ricevute;
    courtesy::ConfigurazionePreconto preconto;
    std::vector<std::string> calls;
    // Empty unless a test sets it. It runs inside the delivery of a courtesy job, while that
    // lane's look is still open.
    std::function<void()> duringCourtesy;
    // A transfer each, as each device's lane has its own.
    core::Trasferimento transfer{context, fiscal::canaleMisuratore(context, misuratore, [this](const std::string& job) {
                                     // The name alone is noted, without the path, so the expected
                                     // lists do not depend on where the test folder is.
                                     calls.push_back("MF " + core::nomeFile(job));
                                     return core::Esito::Consegnato;
                                 })};
    core::Trasferimento precontoTransfer{context, courtesy::canalePreconto([this](const std::string& job) {
                                             calls.push_back("CR " + core::nomeFile(job));
                                             if (duringCourtesy) duringCourtesy();
                                             return core::Esito::Consegnato;
                                         })};
    std::function<void()> display = [this] { calls.push_back("DLY"); };
    // Calls through the display member instead of holding a copy of it, so a test can replace
    // display after the lanes have been built.
    core::Routine<void> lanciaFileDLY = [this] { display(); };
    core::Routine<void> lanciaFileRF = [this] { calls.push_back("RF"); };
    core::Corsie cycle{context.services.clock, &context.osservatorio};
};

TEST_F(PollingCycleTest, OneTickRunsTheFourStepsInOrderAndSetsTheFlags) {
    // The flag is read as true in its Italian word and left as -1 after the look, so the check
    // below also covers the rewriting.
    flag("MF_Vuoto", "Vero");
    round();
    EXPECT_EQ(calls, (std::vector<std::string>{"DLY", "MF scontrino.txt", "RF", "CR preconto.txt"}));
    EXPECT_EQ(flag("MF_Vuoto"), "-1");
    // This flag was not in the settings before the round: the look creates it.
    EXPECT_EQ(flag("Cort_Vuoto"), "-1");
    EXPECT_FALSE(cycle.inCorso());
}

// Each row changes one condition of one device. The expected lists differ from the full one by at
// most that device's entry, which also shows that the other lanes do not depend on it.
TEST_F(PollingCycleTest, EachStepRunsOnlyWhenItsConditionHolds) {
    struct Case {
        const char* name;
        std::function<void(PollingCycleTest&)> change;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> all{"DLY", "MF scontrino.txt", "RF", "CR preconto.txt"};
    const std::vector<std::string> noDisplay{"MF scontrino.txt", "RF", "CR preconto.txt"};
    const std::vector<std::string> noFiscal{"DLY", "RF", "CR preconto.txt"};
    const std::vector<std::string> noReceipt{"DLY", "MF scontrino.txt", "CR preconto.txt"};
    const std::vector<std::string> noCourtesy{"DLY", "MF scontrino.txt", "RF"};
    // For the two Vuoto flags, 0, Falso and other words hold the device back, while a blank or a
    // number other than zero lets it run. RF_Seriale may be a number or text: "05" counts as 5 and
    // passes, while 0, -1, an empty text and a port name do not. Display_File must name an
    // existing file, so a folder at that path is refused as well.
    const Case cases[] = {
        {"nothing changed", [](auto&) {}, all},
        {"display off", [](auto& t) { t.schermo.Display_Active = false; }, noDisplay},
        {"display file unset", [](auto& t) { t.schermo.Display_File.clear(); }, noDisplay},
        {"display file absent", [](auto& t) { t.w.folder.files().remove(t.schermo.Display_File); }, noDisplay},
        {"display file a folder", [](auto& t) { t.schermo.Display_File = t.w.folder / "IN"; }, noDisplay},
        {"fiscal off", [](auto& t) { t.misuratore.MF_Active = false; }, noFiscal},
        {"MF_File unset", [](auto& t) { t.misuratore.MF_File.clear(); }, noFiscal},
        {"MF_Vuoto 0", [](auto& t) { t.flag("MF_Vuoto", "0"); }, noFiscal},
        {"MF_Vuoto Falso", [](auto& t) { t.flag("MF_Vuoto", "Falso"); }, noFiscal},
        {"MF_Vuoto a word", [](auto& t) { t.flag("MF_Vuoto", "pieno"); }, noFiscal},
        {"MF_Vuoto blank", [](auto& t) { t.flag("MF_Vuoto", ""); }, all},
        {"MF_Vuoto a number", [](auto& t) { t.flag("MF_Vuoto", "3"); }, all},
        {"receipt off", [](auto& t) { t.ricevute.RF_Active = false; }, noReceipt},
        {"receipt file absent", [](auto& t) { t.w.folder.files().remove(t.ricevute.RF_File); }, noReceipt},
        {"receipt printer unset", [](auto& t) { t.ricevute.RF_Stampante.clear(); }, noReceipt},
        {"RF_Seriale 0", [](auto& t) { t.ricevute.RF_Seriale = Valore::numero(0); }, noReceipt},
        {"RF_Seriale empty", [](auto& t) { t.ricevute.RF_Seriale = Valore::testo(""); }, noReceipt},
        {"RF_Seriale a port name", [](auto& t) { t.ricevute.RF_Seriale = Valore::testo("Ne01"); }, noReceipt},
        {"RF_Seriale -1", [](auto& t) { t.ricevute.RF_Seriale = Valore::intero(true); }, noReceipt},
        {"RF_Seriale text 05", [](auto& t) { t.ricevute.RF_Seriale = Valore::testo("05"); }, all},
        {"courtesy off", [](auto& t) { t.preconto.Cort_Active = false; }, noCourtesy},
        {"Cort_Vuoto 0", [](auto& t) { t.flag("Cort_Vuoto", "0"); }, noCourtesy},
        {"Cort_Vuoto a word", [](auto& t) { t.flag("Cort_Vuoto", "x"); }, noCourtesy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PollingCycleTest& t = *this;
        // Removes the flags left by the row before: a 0 would hold this row's device too. Missing
        // flags let the looks run, as the first row shows.
        t.w.folder.files().remove(w.ini());
        // The jobs are written again because the round before delivered them, and because some
        // rows delete the display or the receipt file.
        t.w.folder.write("Gestaro\\scontrino.txt", "s");
        t.w.folder.write("CortGestaro\\preconto.txt", "p");
        t.w.folder.write("Display.txt", "d");
        t.w.folder.write("Ricevuta.txt", "r");
        // Copies of the settings, put back after the round. Without them a device switched off by
        // one row would stay off in the following ones.
        const Configurazione saved = cfg;
        const display::ConfigurazioneDisplay savedSchermo = schermo;
        const fiscal::ConfigurazioneMisuratore savedMisuratore = misuratore;
        const receipt::ConfigurazioneRicevute savedRicevute = ricevute;
        const courtesy::ConfigurazionePreconto savedPreconto = preconto;
        // Comes after the files are written and the settings copied, so that what a row removes
        // stays removed for the round and what it sets can be undone.
        c.change(t);
        calls.clear();
        round();
        EXPECT_EQ(calls, c.calls);
        cfg = saved;
        schermo = savedSchermo;
        misuratore = savedMisuratore;
        ricevute = savedRicevute;
        preconto = savedPreconto;
    }
}

TEST_F(PollingCycleTest, HeldBackFlagLeavesTheJobWaitingAndIsNotRewritten) {
    flag("MF_Vuoto", "0");
    // More than one round, because a look that turned the 0 into -1 would deliver the receipt at
    // the next one.
    for (int i = 0; i < 3; ++i) round();
    EXPECT_TRUE(w.folder.exists("Gestaro\\scontrino.txt"));
    EXPECT_EQ(flag("MF_Vuoto"), "0");
    // The courtesy lane has its own flag and goes on while the fiscal one is held.
    EXPECT_EQ(flag("Cort_Vuoto"), "-1");
}

TEST_F(PollingCycleTest, StaleDriverAnswerIsDeletedBeforeEveryFiscalTransfer) {
    // With no receipt waiting, the answer can only have been deleted by the preparation of the
    // look, not by a delivery.
    w.folder.files().remove(w.folder / "Gestaro\\scontrino.txt");
    w.folder.write("MF_Output.txt", "old answer");
    round();
    EXPECT_FALSE(w.folder.exists("MF_Output.txt"));
    EXPECT_EQ(flag("MF_Vuoto"), "-1");
}

TEST_F(PollingCycleTest, LockedDriverAnswerHoldsTheFiscalStepForThisTickOnly) {
    w.folder.write("MF_Output.txt", "old answer");
    // The old answer cannot be deleted while it is held. Going on would risk taking it for the
    // answer to the new receipt, so the fiscal look leaves the job where it is.
    files.hold(misuratore.MF_File_Output);
    round();
    EXPECT_EQ(calls, (std::vector<std::string>{"DLY", "RF", "CR preconto.txt"}));
    EXPECT_TRUE(w.folder.exists("Gestaro\\scontrino.txt"));

    files.release(misuratore.MF_File_Output);
    calls.clear();
    round();
    EXPECT_EQ(calls[1], "MF scontrino.txt");
    EXPECT_FALSE(w.folder.exists("MF_Output.txt"));
}

// A message box inside a look runs the program's loop: the other lanes have their turns as
// they fall due, and the lane whose look shows the box is not entered again; its new job waits
// for its next look.
TEST_F(PollingCycleTest, AModalLoopInsideALookLetsTheOtherLanesGoOnAndDoesNotEnterItsOwn) {
    // Plays the part of the message box: new jobs arrive for two lanes, an interval goes by and
    // the loop is run from inside the courtesy look. If that lane were entered again, a second CR
    // entry would appear during the first delivery.
    duringCourtesy = [this] {
        w.folder.write("Gestaro\\second.txt", "s");
        w.folder.write("CortGestaro\\altro.txt", "p");
        // Without this step no lane would be due and the inner run would prove nothing.
        w.clock.now += kIntervalloPolling;
        cycle.esegui();
        // The inner run has returned, but the courtesy look that called it has not ended yet.
        EXPECT_TRUE(cycle.inCorso());
    };
    round();
    // The fiscal look listed its outbox before second.txt came: that job is for its next look.
    EXPECT_EQ(calls, (std::vector<std::string>{"DLY", "MF scontrino.txt", "RF", "CR preconto.txt", "DLY", "RF"}));
    EXPECT_FALSE(cycle.inCorso());
    // The second round must deliver plainly, without adding jobs or running the loop inside itself
    // again.
    duringCourtesy = nullptr;
    calls.clear();
    round();
    // Both jobs that came during the box are still there and go out now, one a lane.
    EXPECT_EQ(calls, (std::vector<std::string>{"DLY", "MF second.txt", "RF", "CR altro.txt"}));
}

TEST_F(PollingCycleTest, AFailingStepIsSkippedAndTheTickGoesOn) {
    display = [this] {
        // Noted before the throw, so the list shows that the step was reached although it failed.
        calls.push_back("DLY");
        throw std::runtime_error("port gone");
    };
    w.failures.expect();
    round();
    EXPECT_EQ(w.failures.steps, std::vector<std::string>{"giroDisplay"});
    EXPECT_EQ(calls, (std::vector<std::string>{"DLY", "MF scontrino.txt", "RF", "CR preconto.txt"}));
    EXPECT_FALSE(cycle.inCorso());
    calls.clear();
    round();
    EXPECT_EQ(calls.front(), "DLY");
}

// A device of the program's list whose look cannot start: it notes the device and fails.
class DispositivoGuasto final : public core::Dispositivo {
public:
    // The list of looks belongs to the test and is held by reference, so it has to outlive the
    // device.
    DispositivoGuasto(const core::DescrizioneDispositivo& descrizione, std::vector<std::string>& giri)
        : core::Dispositivo(descrizione), giri_(giri) {}
    std::optional<std::string> inUso() const override { return std::nullopt; }
    void carica(std::vector<std::string>&) override {}
    void salva() override {}
    core::Corsia corsia() override {
        // There is no co_await or co_return in this lambda, so it is a plain function and not a
        // coroutine: the exception comes out of the call itself, before any task exists. The lanes
        // must handle this as well as a failure in a running task. It also captures the device,
        // which must live as long as its lane.
        return {[this]() -> core::Task<> {
            giri_.push_back(descrizione().codice);
            throw std::runtime_error("guasto");
        }};
    }

private:
    std::vector<std::string>& giri_;
};

// The program's lanes come from its list of devices, one a device, in the list's order: the
// order of the looks within a round; each lane is named after its device where it fails.
TEST(PollingCycle, TheProgramHasALaneForEachDeviceInTheOrderOfTheList) {
    World w;
    std::vector<std::string> giri;
    // Declared before the lanes, so it is destroyed after them: the lanes' lambdas point into
    // these devices.
    DispositiviAlLavoro guasti;
    for (const core::DescrizioneDispositivo* d : dispositivi()) guasti.push_back(std::make_unique<DispositivoGuasto>(*d, giri));
    core::Corsie corsie(w.clock);
    aggiungiCorsie(corsie, guasti, kIntervalloPolling);
    w.failures.expect();
    testing::runRound(corsie, w.clock, kIntervalloPolling);
    // All four are reached although each one before them has thrown.
    EXPECT_EQ(giri, (std::vector<std::string>{"Display", "Misuratore", "Ricevute", "Preconto"}));
    EXPECT_EQ(w.failures.steps,
              (std::vector<std::string>{"giroDisplay", "giroMisuratore", "giroRicevute", "giroPreconto"}));
}

// Here the whole program is at work, from the settings on disk to the start of the driver, with
// only the platform services replaced.
TEST(PollingCycle, ApplicationTickDeliversAReceiptThroughTheConfiguredDriver) {
    World w;
    w.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\nMF_Active=-1\r\nMF_Prot=ONDA DRIVER - 91\r\n"
                                  "MF_File=" + (w.folder / "MF_File.txt") + "\r\nMF_File_Output=" +
                                      (w.folder / "out.txt") + "\r\nMF_Driver=C:\\Onda\\OndaDriver.exe\r\n"
                                      "MF_Ritardo=50\r\n");
    // The settings are read here, so the file has to be complete before this call.
    w.app.Form_Load();
    w.folder.write("Gestaro\\scontrino.txt", "receipt");
    // The answer appears only once the program waits for it. Written before the round, it would be
    // deleted as a stale one before the transfer.
    w.clock.onWait = [&] { w.folder.write("out.txt", "ok"); };
    w.round();
    // Guards the access to the first element below, and shows that one receipt starts the driver
    // once.
    ASSERT_EQ(w.process.started.size(), 1u);
    EXPECT_EQ(w.process.started[0].program, "C:\\Onda\\OndaDriver.exe");
    EXPECT_EQ(w.folder.read("MF_File.txt"), "receipt");
    // The answer is removed once read, and the receipt is left in neither the outbox nor the
    // inbox.
    EXPECT_FALSE(w.folder.exists("out.txt"));
    EXPECT_FALSE(w.folder.exists("Gestaro\\scontrino.txt"));
    EXPECT_FALSE(w.folder.exists("IN\\scontrino.txt"));
}

}  // namespace
}  // namespace pontix::program

#include <gtest/gtest.h>

#include "core/Impostazioni.h"
#include "courtesy/DispositivoPreconto.h"
#include "display/DispositivoDisplay.h"
#include "fiscal/ConsegnaMisuratore.h"
#include "fiscal/DispositivoMisuratore.h"
#include "program/Application.h"
#include "receipt/DispositivoRicevute.h"
#include "support/ProgramLoop.h"
#include "support/World.h"

namespace pontix::program {
namespace {

using core::Risultato;
using Balloon = testing::RecordingShell::Balloon;

// The tray's warning state as the devices' reports drive it, through the program's journal.
class TroubleTest : public ::testing::Test {
protected:
    // Skips the device and its files: the path under IN is only built for the journal, and no such
    // file needs to exist.
    void report(const core::DescrizioneDispositivo& d, Risultato r, const std::string& file = "S1.txt") {
        world.context.diario.registra(d, world.folder / ("IN\\" + file), r);
    }
    // A reference to the shell's own value, so each call sees what the latest report left there.
    std::optional<std::string>& trouble() { return world.shell.trouble; }

    testing::World world;
};

TEST_F(TroubleTest, EachFailureNamesItsDeviceAndWhatHappened) {
    struct Case {
        const core::DescrizioneDispositivo* dispositivo;
        Risultato risultato;
        const char* tooltip;
    };
    const Case cases[] = {
        {&fiscal::kDispositivoMisuratore, Risultato::Scartato, "Misuratore fiscale: scontrino non confermato dal driver"},
        {&fiscal::kDispositivoMisuratore, Risultato::NonConsegnato, "Misuratore fiscale: scontrino non consegnato al driver"},
        {&fiscal::kDispositivoMisuratore, Risultato::Accantonato, "Misuratore fiscale: lavoro non stampato, messo da parte"},
        {&display::kDispositivoDisplay, Risultato::PortaNonAperta, "Display: porta del display non aperta"},
        {&display::kDispositivoDisplay, Risultato::PortaNonImpostata, "Display: porta del display non impostata"},
        {&courtesy::kDispositivoPreconto, Risultato::NonStampato, "Stampante di cortesia: lavoro non stampato"},
        {&receipt::kDispositivoRicevute, Risultato::Accantonato, "Stampante ricevute: lavoro non stampato, messo da parte"},
        {&receipt::kDispositivoRicevute, Risultato::StampatoAltrove,
         "Stampante ricevute: stampante non trovata, stampato altrove"},
        {&courtesy::kDispositivoPreconto, Risultato::StampatoAltrove,
         "Stampante di cortesia: stampante non trovata, stampato altrove"},
    };
    for (const Case& c : cases) {
        testing::World w;
        w.context.diario.registra(*c.dispositivo, "S1.txt", c.risultato);
        EXPECT_EQ(w.shell.trouble, c.tooltip);
        EXPECT_EQ(w.shell.balloons, (std::vector<Balloon>{{"Pontix", c.tooltip}}));
    }
}

// Only the device's own next success clears its warning; the icon is normal again once no
// device has one, and meanwhile the tooltip tells the newest warning still standing.
TEST_F(TroubleTest, TheNextSuccessOfThatDeviceClearsItsWarning) {
    report(fiscal::kDispositivoMisuratore, Risultato::Scartato);
    report(display::kDispositivoDisplay, Risultato::PortaNonAperta);
    EXPECT_EQ(trouble(), "Display: porta del display non aperta");
    // Another file than the one that failed: a warning belongs to the device, not to the job. With
    // the fiscal one gone, the display's stays, still the newest.
    report(fiscal::kDispositivoMisuratore, Risultato::Risposto, "S2.txt");
    EXPECT_EQ(trouble(), "Display: porta del display non aperta");
    report(receipt::kDispositivoRicevute, Risultato::Stampato);
    EXPECT_EQ(trouble(), "Display: porta del display non aperta");
    // Now the fiscal warning is the newer of two, so the display's success on the next line must
    // uncover it rather than empty the tooltip.
    report(fiscal::kDispositivoMisuratore, Risultato::NonConsegnato, "S3.txt");
    report(display::kDispositivoDisplay, Risultato::Mostrato);
    EXPECT_EQ(trouble(), "Misuratore fiscale: scontrino non consegnato al driver");
    // A plain delivery clears the warning just as an answered one did above.
    report(fiscal::kDispositivoMisuratore, Risultato::Consegnato, "S3.txt");
    EXPECT_FALSE(trouble());
}

// A device failing at every tick tells it once a minute; another device is told at once.
TEST_F(TroubleTest, AtMostOneBalloonPerDevicePerMinute) {
    // 121 reports, 50 clock units apart: the last comes 120 * 50 = 6000 after the first, which
    // leaves room for exactly two balloons from the display.
    for (int tick = 0; tick <= 120; ++tick) {
        report(display::kDispositivoDisplay, Risultato::PortaNonAperta);
        world.clock.now += 50;
    }
    // The clock stands still over these three. The success between the failures clears the warning
    // but does not restart the minute, so the second failure adds no balloon.
    report(fiscal::kDispositivoMisuratore, Risultato::Scartato);
    report(fiscal::kDispositivoMisuratore, Risultato::Risposto);
    report(fiscal::kDispositivoMisuratore, Risultato::Scartato);
    const std::vector<Balloon> expected{{"Pontix", "Display: porta del display non aperta"},
                                        {"Pontix", "Display: porta del display non aperta"},
                                        {"Pontix", "Misuratore fiscale: scontrino non confermato dal driver"}};
    EXPECT_EQ(world.shell.balloons, expected);
}

// Receipts for the ONDA driver whose folder is missing: never handed over, each tried again at
// every tick, and set aside once the device has failed for 30 s.
class SetAsideTrouble : public TroubleTest {
protected:
    void SetUp() override {
        fiscal::ConfigurazioneMisuratore& cfg = world.cfgMisuratore();
        cfg.MF_Active = true;
        cfg.MF_Prot = fiscal::kProtOnda;
        cfg.MF_File = world.folder / "Driver\\MF_File.txt";
        cfg.MF_File_Output = world.folder / "Driver\\MF_Output.txt";
        cfg.MF_Driver = "C:\\Onda\\OndaDriver.exe";
        cfg.MF_Ritardo = 1;
        ASSERT_TRUE(world.folder.files().createFolder(world.folder / "Gestaro"));
    }
    void receipts(int count) {
        for (int i = 1; i <= count; ++i) world.folder.write("Gestaro\\S" + std::to_string(i) + ".txt", "S\r\n");
    }
    std::vector<std::string> told() const {
        std::vector<std::string> texts;
        for (const Balloon& b : world.shell.balloons) texts.push_back(b.text);
        return texts;
    }
};

// The set-aside 31 s after the first failure is told, though the failure was told less than a
// minute before.
TEST_F(SetAsideTrouble, AJobSetAsideIsAlwaysToldWhateverTheMinutesCount) {
    receipts(1);
    for (int tick = 0; tick <= 62; ++tick) {
        world.round();
        world.clock.now += 50;
    }
    ASSERT_TRUE(world.folder.exists("Accantonati\\S1.txt"));
    EXPECT_EQ(told(), (std::vector<std::string>{"Misuratore fiscale: scontrino non consegnato al driver",
                                                "Misuratore fiscale: lavoro non stampato, messo da parte"}));
    EXPECT_EQ(trouble(), "Misuratore fiscale: lavoro non stampato, messo da parte");
}

// A queue given up together: the first at once, the others in one balloon a moment later; the
// device failing at every tick meanwhile is told once a minute as ever.
TEST_F(SetAsideTrouble, AQueueSetAsideTogetherIsToldInTwoBalloons) {
    receipts(5);
    world.round();
    world.clock.now += core::kRiprovaCentesimi;
    world.round();
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(world.folder.exists("Accantonati\\S" + std::to_string(i) + ".txt")) << i;
    EXPECT_EQ(told().size(), 2u) << "the rest a moment later";
    world.clock.now += kAccantonatiInsiemeCentesimi;
    world.round();
    EXPECT_EQ(told(), (std::vector<std::string>{
                          "Misuratore fiscale: scontrino non consegnato al driver",
                          "Misuratore fiscale: lavoro non stampato, messo da parte",
                          "Misuratore fiscale: altri 4 lavori messi da parte (vedere Ultimi lavori)"}));
    // Told, and nothing more to tell.
    world.clock.now += kAccantonatiInsiemeCentesimi;
    world.round();
    EXPECT_EQ(told().size(), 3u);

    // A later receipt set aside on its own is told at once again.
    receipts(1);
    world.round();
    world.clock.now += core::kRiprovaCentesimi;
    world.round();
    EXPECT_EQ(told().back(), "Misuratore fiscale: lavoro non stampato, messo da parte");
}

// A fiscal job whose driver never answers: dropped after its wait steps, and seen.
TEST_F(TroubleTest, ASilentDriverShowsAndTheNextAnsweredReceiptClears) {
    fiscal::ConfigurazioneMisuratore& cfg = world.cfgMisuratore();
    cfg.MF_Prot = fiscal::kProtOnda;
    cfg.MF_File = world.folder / "MF_File.txt";
    cfg.MF_File_Output = world.folder / "MF_Output.txt";
    cfg.MF_Driver = "C:\\Onda\\Onda.exe";
    cfg.MF_Ritardo = 50;
    ASSERT_TRUE(world.folder.files().createFolder(world.folder / "IN"));
    world.folder.write("IN\\S1.txt", "1");
    world.folder.write("IN\\S2.txt", "2");
    fiscal::ConsegnaMisuratore delivery(world.context, cfg);

    EXPECT_EQ(testing::runToEnd(world.clock, delivery.LanciaFileMF(world.folder / "IN\\S1.txt")), core::Esito::Consegnato);
    EXPECT_EQ(trouble(), "Misuratore fiscale: scontrino non confermato dal driver");
    EXPECT_EQ(world.shell.balloons.size(), 1u);
    const VoceStorico& dropped = world.app.storico().voci().front();
    EXPECT_EQ(dropped.lavoro.file, "S1.txt");
    EXPECT_EQ(testoEsito(dropped.lavoro), "non confermato dal driver, scartato (dopo 102 attese)");

    world.clock.onWait = [&] { world.folder.write("MF_Output.txt", "OK"); };
    EXPECT_EQ(testing::runToEnd(world.clock, delivery.LanciaFileMF(world.folder / "IN\\S2.txt")), core::Esito::Consegnato);
    EXPECT_FALSE(trouble());
    EXPECT_EQ(testoEsito(world.app.storico().voci().front().lavoro), "confermato dal driver");
}

// A mistyped Gestaro folder takes nothing over: that is shown at start-up, and a save that finds
// the file clears it.
TEST_F(TroubleTest, GestaroSettingsFileMissingAtStartUp) {
    world.app.Form_Load();
    EXPECT_EQ(trouble(), "Settaggi come Gestaro: _Local.ini non trovato in C:\\Tarvenix, nessuna impostazione presa");
    ASSERT_TRUE(world.folder.files().createFolder(world.folder / "Tarvenix"));
    world.folder.write("Tarvenix\\_Local.ini", "[VARIE]\r\n");
    world.form().setText(core::campi::GestaroDir, world.folder / "Tarvenix");
    world.app.cmdSalva_Click();
    EXPECT_FALSE(trouble());
}

TEST_F(TroubleTest, NothingIsShownWhenGestaroSettingsAreOff) {
    // Written before Form_Load, since start-up is when the missing file would be told.
    world.store().ScriviValore("Gestaro_Setting", core::Valore::intero(false), world.ini());
    world.app.Form_Load();
    EXPECT_FALSE(trouble());
    EXPECT_TRUE(world.shell.balloons.empty());
}

}  // namespace
}  // namespace pontix::program

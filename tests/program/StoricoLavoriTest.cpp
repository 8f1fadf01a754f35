#include "courtesy/DispositivoPreconto.h"
#include "display/DispositivoDisplay.h"
#include "fiscal/DispositivoMisuratore.h"
#include "program/Dispositivi.h"
#include "program/StoricoLavori.h"
#include "receipt/DispositivoRicevute.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/Version.h"
#include "support/ForwardingFiles.h"
#include "support/World.h"

namespace pontix::program {
namespace {

using core::Risultato;

std::string receipt(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "S%d.txt", n);
    return name;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

class StoricoLavoriTest : public ::testing::Test {
protected:
    void report(const core::DescrizioneDispositivo& d, const std::string& file, Risultato r, std::string detail = {}) {
        w.context.diario.registra(d, w.folder / ("IN\\" + file), r, std::move(detail));
    }
    void retry(const core::DescrizioneDispositivo& d, const std::string& file, Risultato r, std::string detail = {}) {
        w.context.diario.registraDaRiprovare(d, w.folder / ("IN\\" + file), r, std::move(detail));
    }
    const StoricoLavori& storico() { return w.app.storico(); }

    testing::World w;
};

// Newest first, the last 500; the file's name only, never its folder or its content.
TEST_F(StoricoLavoriTest, KeepsTheLastFiveHundredNewestFirst) {
    for (int i = 0; i < 503; ++i) report(fiscal::kDispositivoMisuratore, receipt(i), Risultato::Risposto);
    ASSERT_EQ(storico().voci().size(), kVociStorico);
    EXPECT_EQ(storico().voci().front().lavoro.file, "S502.txt");
    EXPECT_EQ(storico().voci().back().lavoro.file, "S3.txt");
    // Every job is in the log, the ones the window no longer holds too.
    const std::string log = w.folder.read("Pontix.log");
    EXPECT_EQ(log.rfind("18/12/2026 09:05:07 - Misuratore fiscale - S0.txt - confermato dal driver\r\n", 0), 0u);
    EXPECT_NE(log.find("Misuratore fiscale - S502.txt - confermato dal driver\r\n"), std::string::npos);
}

// Gestaro names every receipt alike: each one is a job of its own, however its name repeats,
// and so is every dropped display text.
TEST_F(StoricoLavoriTest, TheSameFileNameDoneThreeTimesIsThreeEntries) {
    for (int i = 0; i < 3; ++i) {
        report(fiscal::kDispositivoMisuratore, "SCONTRINO.TXT", Risultato::Risposto);
        report(display::kDispositivoDisplay, "DLY.txt", Risultato::PortaNonAperta, "invio interrotto");
    }
    EXPECT_EQ(storico().voci().size(), 6u);
    const std::string log = w.folder.read("Pontix.log");
    EXPECT_EQ(count(log, "Misuratore fiscale - SCONTRINO.TXT - confermato dal driver\r\n"), 3u);
    EXPECT_EQ(count(log, "Display - DLY.txt - porta del display non aperta (invio interrotto)\r\n"), 3u);
    EXPECT_EQ(count(storico().testo(), "\tSCONTRINO.TXT\tconfermato dal driver\r\n"), 3u);
}

// A job kept for a later pass that fails the same way at every tick is one entry with its tries
// counted, at the time of the last, and one log line; its end, or another outcome, is a new one.
TEST_F(StoricoLavoriTest, AJobRetriedAtEveryTickIsOneEntryWithItsCount) {
    for (int tick = 0; tick < 10; ++tick) {
        w.clock.local.second = tick;
        retry(display::kDispositivoDisplay, "DLY.txt", Risultato::PortaNonAperta, "COM3");
        report(fiscal::kDispositivoMisuratore, receipt(tick), Risultato::Risposto);
    }
    ASSERT_EQ(storico().voci().size(), 11u);
    const VoceStorico& waiting = storico().voci()[1];
    EXPECT_EQ(waiting.lavoro.file, "DLY.txt");
    EXPECT_EQ(waiting.tentativi, 10);
    EXPECT_EQ(waiting.quando.second, 9);
    EXPECT_EQ(testoEsito(waiting), "porta del display non aperta (COM3), 10 tentativi");
    EXPECT_NE(storico().testo().find("18/12/2026 09:05:09\tDisplay\tDLY.txt\tporta del display non aperta (COM3), 10 tentativi\r\n"),
              std::string::npos);

    retry(display::kDispositivoDisplay, "DLY.txt", Risultato::PortaNonAperta, "COM4");  // another cause: another entry
    report(display::kDispositivoDisplay, "DLY.txt", Risultato::Mostrato);
    retry(display::kDispositivoDisplay, "DLY.txt", Risultato::PortaNonAperta, "COM3");  // the next text
    EXPECT_EQ(storico().voci().size(), 14u);
    EXPECT_EQ(storico().voci().front().tentativi, 1);
    EXPECT_EQ(count(w.folder.read("Pontix.log"), "porta del display non aperta (COM3)"), 2u);
}

// Through the display itself: a text waiting for its port is one entry, however many ticks.
TEST_F(StoricoLavoriTest, ADisplayTextWaitingForItsPortIsOneEntry) {
    w.cfgDisplay().Display_Active = true;
    w.cfgDisplay().Display_File = w.folder / "Display.txt";
    w.cfgDisplay().Display_Type = "ASEM";
    w.display.canOpen = false;
    w.folder.write("Display.txt", "TOTALE\r\n10,00\r\n");
    for (int tick = 0; tick < 4; ++tick) w.round();
    ASSERT_EQ(storico().voci().size(), 1u);
    EXPECT_EQ(storico().voci().front().tentativi, 4);
    w.display.canOpen = true;
    w.round();
    ASSERT_EQ(storico().voci().size(), 2u);
    EXPECT_EQ(storico().voci().front().lavoro.risultato, Risultato::Mostrato);
    EXPECT_EQ(count(w.folder.read("Pontix.log"), " - Display - Display.txt - "), 2u);
}

// A receipt the driver could not be given is tried at every tick; its end is an entry of its own.
TEST_F(StoricoLavoriTest, ARetriedReceiptThatGoesAtLastIsTwoEntries) {
    for (int tick = 0; tick < 3; ++tick)
        retry(fiscal::kDispositivoMisuratore, "SCONTRINO.TXT", Risultato::NonConsegnato, "driver non avviato");
    report(fiscal::kDispositivoMisuratore, "SCONTRINO.TXT", Risultato::Risposto);
    retry(fiscal::kDispositivoMisuratore, "SCONTRINO.TXT", Risultato::NonConsegnato, "driver non avviato");
    ASSERT_EQ(storico().voci().size(), 3u);
    EXPECT_EQ(storico().voci()[2].tentativi, 3);
    EXPECT_EQ(storico().voci()[0].tentativi, 1);
}

TEST_F(StoricoLavoriTest, TextForTheClipboardHasTheFourColumns) {
    report(courtesy::kDispositivoPreconto, "P1.txt", Risultato::Stampato, "SAMSUNG");
    w.clock.local.second = 30;
    report(receipt::kDispositivoRicevute, "RF.txt", Risultato::Accantonato, "non stampato, in RF.txt.non stampato 1.txt");
    EXPECT_EQ(storico().testo(),
              "18/12/2026 09:05:30\tStampante ricevute\tRF.txt\tmesso da parte (non stampato, in RF.txt.non stampato 1.txt)\r\n"
              "18/12/2026 09:05:07\tStampante di cortesia\tP1.txt\tstampato (SAMSUNG)\r\n");
    EXPECT_EQ(storico().versione(), 2u);
}

// The names earlier runs wrote into the log read back as the same reporters, whichever code holds
// the name now.
TEST(LavoroDaRiga, ReadsBackEveryReporterByItsStoredName) {
    const struct {
        const char* line;
        const core::DescrizioneDispositivo* dispositivo;
    } lines[] = {
        {"Display - DLY.txt - mostrato sul display", &display::kDispositivoDisplay},
        {"Misuratore fiscale - S1.txt - confermato dal driver", &fiscal::kDispositivoMisuratore},
        {"Stampante ricevute - RF.txt - stampato", &receipt::kDispositivoRicevute},
        {"Stampante di cortesia - P1.txt - stampato (SAMSUNG)", &courtesy::kDispositivoPreconto},
        {"Settaggi come Gestaro - _Local.ini - _Local.ini di Gestaro non trovato", &program::kGestaro},
        {"Pontix - Pontix.log - non stampato", &program::kProgramma},
    };
    for (const auto& l : lines) {
        const auto read = lavoroDaRiga(l.line);
        ASSERT_TRUE(read) << l.line;
        EXPECT_EQ(read->dispositivo, l.dispositivo) << l.line;
        EXPECT_EQ(nomeDispositivo(read->dispositivo) + " - " + read->file + " - " + testoEsito(*read), l.line);
    }
}

// Each history line of the log reads back as the job it was written for.
TEST(LavoroDaRiga, ReadsBackWhatTheHistoryWrote) {
    const core::Lavoro jobs[] = {
        {&fiscal::kDispositivoMisuratore, "SCONTRINO.TXT", Risultato::Risposto, ""},
        {&fiscal::kDispositivoMisuratore, "a - stampato (1).txt", Risultato::Scartato, "dopo 102 attese"},
        {&fiscal::kDispositivoMisuratore, "S1.txt", Risultato::NonConsegnato,
         "driver non avviato: \"C:\\Programmi\\Onda Driver\\OndaDriver.exe\" /S - x: (errore 2)"},
        {&courtesy::kDispositivoPreconto, "P1.txt", Risultato::NonStampato, "SAMSUNG"},
        {&courtesy::kDispositivoPreconto, "P2.txt", Risultato::AccantonatoAllAvvio, "in Accantonati\\2026-12-18 09.05.07\\CortIN"},
        {&fiscal::kDispositivoMisuratore, "S2.txt", Risultato::Accantonato, "in Accantonati\\S2 (2).txt"},
        {&fiscal::kDispositivoMisuratore, "a - stampato (1).txt", Risultato::Accantonato, "in Accantonati\\a - stampato (1).txt"},
        {&courtesy::kDispositivoPreconto, "P3.txt", Risultato::AccantonatoDallIngresso, "in Accantonati\\P3 (2).txt"},
        {&receipt::kDispositivoRicevute, "RF.txt", Risultato::Stampato, "in 2 lavori"},
        {&receipt::kDispositivoRicevute, "RF.txt", Risultato::StampatoAltrove,
         "EPSON TM-L90 Receipt non trovata, in 1 lavoro su Microsoft Print to PDF"},
        {&courtesy::kDispositivoPreconto, "stampato (2).txt", Risultato::StampatoAltrove,
         "OLIVETTI PRT100 NonFiscale, stampante sulla porta COM9: non trovata, su Ufficio"},
        {&display::kDispositivoDisplay, "DLY.txt", Risultato::Mostrato, ""},
        {&fiscal::kDispositivoMisuratore, "S2.txt", Risultato::Rimandato, "da Accantonati\\S2 (2).txt"},
        {&program::kGestaro, "_Local.ini", Risultato::IniNonTrovato, ""},
    };
    for (const core::Lavoro& job : jobs) {
        const std::string line = nomeDispositivo(job.dispositivo) + " - " + job.file + " - " + testoEsito(job);
        const auto read = lavoroDaRiga(line);
        ASSERT_TRUE(read) << line;
        EXPECT_EQ(read->dispositivo, job.dispositivo) << line;
        EXPECT_EQ(read->file, job.file) << line;
        EXPECT_EQ(read->risultato, job.risultato) << line;
        EXPECT_EQ(read->dettaglio, job.dettaglio) << line;
    }
    const char* const avvioDopoUnArresto =
        "Avvio: Pontix versione 1.0.0, cartella C:\\Pontix, dispositivi attivi: Misuratore fiscale "
        "(ONDA DRIVER - 91) (la sessione precedente non si \xE8 chiusa regolarmente; rapporto in "
        "Rapporti\\Pontix 2027-01-03 19.04.35.dmp)";
    for (const char* other : {"Errore in giroDisplay: porta assente", "Avvio: 3 lavori non stampati messi da parte",
                              "Avvio: 3 lavori lasciati in attesa alla chiusura, da consegnare", avvioDopoUnArresto,
                              "Misuratore fiscale - S1.txt - stampato a met", "Misuratore fiscale - S1.txt",
                              "Stampante nuova - S1.txt - stampato", ""})
        EXPECT_FALSE(lavoroDaRiga(other)) << other;
}

// What a restart finds in the log: the last 500 jobs, newest first, at their own times; the
// older file only while the newer holds too few; a line that cannot be read is left out.
TEST(StoricoRiletto, ARestartShowsTheEarlierJobs) {
    testing::World w;
    std::string older, newer;
    for (int i = 0; i < 300; ++i) older += "17/12/2026 18:00 - Misuratore fiscale - " + receipt(i) + " - confermato dal driver\r\n";
    newer += "18/12/2026 08:00:01 - Avvio: Pontix versione 1.0.0, cartella C:\\Pontix, dispositivi attivi: nessuno\r\n";
    newer += "18/12/2026 08:00:02 - Misuratore fiscale - SCONTRINO.TXT - confermato dal driver\r\n";
    newer += "18/12/2026 08:00:03 - Errore in giroDisplay: porta assente\r\n";
    newer += "garbage \xff\xfe without a time\r\n";
    newer += "31/02/2026 99:00:00 - Misuratore fiscale - bad time.txt - confermato dal driver\r\n";
    for (int i = 0; i < 250; ++i)
        newer += "18/12/2026 08:01:02 - Stampante di cortesia - " + receipt(i) + " - stampato (SAMSUNG)\r\n";
    newer += "18/12/2026 08:02:03 - Misuratore fiscale - SCONTRINO.TXT - non consegnato al driver (driver non avviato)\r\n";
    newer += "18/12/2026 08:02:04 - Misuratore fiscale - SCONTRINO.TXT - messo da parte (in Accantonati\\SCONTRINO.TXT)\r\n";
    newer += "18/12/2026 08:02:05 - Misuratore fiscale - SCONTRINO.TXT - rimandato (da Accantonati\\SCONTRINO.TXT)\r\n";
    newer += "18/12/2026 08:02:06 - Misuratore fiscale - torn line - confermato d";  // cut by a hard stop
    w.folder.write("Pontix.log.1", older);
    w.folder.write("Pontix.log", newer);

    w.app.Form_Load();
    const auto& voci = w.app.storico().voci();
    ASSERT_GE(voci.size(), kVociStorico);
    std::size_t i = 0;
    while (voci[i].lavoro.risultato == Risultato::AccantonatoAllAvvio || voci[i].lavoro.dispositivo == &program::kGestaro)
        ++i;  // what this start itself did
    EXPECT_EQ(voci[i].lavoro.risultato, Risultato::Rimandato);
    EXPECT_EQ(voci[i].quando.second, 5);
    EXPECT_TRUE(voci[i + 1].rimandato);  // the set-aside entry knows it was sent again
    EXPECT_EQ(voci[i + 1].lavoro.dettaglio, "in Accantonati\\SCONTRINO.TXT");
    EXPECT_EQ(voci[i + 2].lavoro.risultato, Risultato::NonConsegnato);
    EXPECT_EQ(voci[i + 3].lavoro.file, "S249.txt");
    const VoceStorico& oldest = voci.back();
    EXPECT_EQ(oldest.lavoro.dispositivo, &fiscal::kDispositivoMisuratore);
    EXPECT_EQ(oldest.quando.day, 17);
    EXPECT_EQ(oldest.quando.second, 0);
    for (const VoceStorico& v : voci) EXPECT_NE(v.lavoro.file, "bad time.txt");
    // Read back, not written again.
    EXPECT_EQ(count(w.folder.read("Pontix.log"), "S249.txt"), 1u);
    EXPECT_EQ(w.folder.read("Pontix.log").rfind(newer, 0), 0u);
}

TEST(StoricoRiletto, NoLogIsAnEmptyHistoryAndTheNewerFileAloneWhenItHoldsEnough) {
    testing::World w;
    w.app.Form_Load();
    for (const VoceStorico& v : w.app.storico().voci()) EXPECT_NE(v.lavoro.risultato, Risultato::Risposto);

    testing::World full;
    std::string newer;
    for (int i = 0; i < 600; ++i) newer += "18/12/2026 08:01:02 - Display - " + receipt(i) + " - mostrato sul display\r\n";
    full.folder.write("Pontix.log.1", "18/12/2026 07:00:00 - Misuratore fiscale - old.txt - confermato dal driver\r\n");
    full.folder.write("Pontix.log", newer);
    full.app.storico();  // nothing read before the start
    EXPECT_TRUE(full.app.storico().voci().empty());
    full.app.Form_Load();
    for (const VoceStorico& v : full.app.storico().voci()) EXPECT_NE(v.lavoro.file, "old.txt");
    EXPECT_EQ(full.app.storico().voci().back().lavoro.file, "S100.txt");
}

// The start line names the devices in the order it always has, whatever the order of the
// program's list.
TEST(LogAvvio, NamesTheFourDevicesInTheirOrder) {
    testing::World w;
    w.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\nMF_Active=-1\r\nMF_Prot=ONDA DRIVER - 91\r\n"
                                  "MF_File=x\r\nDisplay_Active=-1\r\nDisplay_Type=ASEM\r\nDisplay_COM=2\r\n"
                                  "RF_Active=-1\r\nRF_Stampante=EPSON TM-L90\r\nRF_File=r.txt\r\n"
                                  "Cort_Active=-1\r\nCort_Printer=SAMSUNG\r\n");
    w.app.Form_Load();
    const std::string descrizione = w.app.descrizione();
    EXPECT_NE(descrizione.find(", dispositivi attivi: Misuratore fiscale (ONDA DRIVER - 91), Display (ASEM su COM2), "
                               "Stampante ricevute (EPSON TM-L90), Stampante di cortesia (SAMSUNG)"),
              std::string::npos)
        << descrizione;
}

// A technician finds in the log when the program started and ended, which version, from where
// and with which devices on; never a password.
TEST(LogAvvio, StartAndEndLinesNameTheVersionTheFolderAndTheDevicesOn) {
    testing::World w;
    w.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\nMF_Active=-1\r\nMF_Prot=ONDA DRIVER - 91\r\n"
                                  "MF_File=x\r\nDisplay_Active=-1\r\nDisplay_Type=ASEM\r\nDisplay_COM=2\r\n"
                                  "FTP_Pw=segreto\r\n");
    w.app.Form_Load();
    w.app.Form_Unload();
    const std::string devices = ", cartella " + w.folder.path() +
                                ", dispositivi attivi: Misuratore fiscale (ONDA DRIVER - 91), Display (ASEM su COM2)";
    const std::string log = w.folder.read("Pontix.log");
    EXPECT_NE(log.find("18/12/2026 09:05:07 - Avvio: Pontix versione " + std::string(kVersione) + devices + "\r\n"),
              std::string::npos) << log;
    EXPECT_NE(log.find("18/12/2026 09:05:07 - Chiusura: Pontix versione " + std::string(kVersione) + devices + "\r\n"),
              std::string::npos) << log;
    EXPECT_EQ(log.find("segreto"), std::string::npos);
}

// A file service whose disk is full: nothing can be appended.
class FullDisk final : public testing::ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;
    bool append(const std::string& p, const std::string& b) override { return !full && ForwardingFiles::append(p, b); }
    std::string appendFailureText() const override { return full ? "disco pieno" : ""; }
    bool full = true;
};

// A log that cannot be written is told in the tray, once; the history keeps every job meanwhile,
// and the warning goes once lines are taken again.
TEST(StoricoLogPieno, AFullDiskIsToldAndTheHistoryKeepsItsEntries) {
    testing::TestFolder folder;
    FullDisk files{folder.files()};
    testing::TestServices doubles;
    core::Context context{doubles.services(files), core::SystemPaths{folder.path(), folder.path()}};
    Application app(context);
    for (int i = 0; i < 3; ++i)
        context.diario.registra(fiscal::kDispositivoMisuratore, "SCONTRINO.TXT", Risultato::Risposto);
    EXPECT_EQ(app.storico().voci().size(), 3u);
    EXPECT_EQ(doubles.shell.trouble, "Pontix.log non scritto: disco pieno");
    EXPECT_EQ(doubles.shell.balloons.size(), 1u);
    EXPECT_FALSE(folder.exists("Pontix.log"));

    files.full = false;
    context.diario.registra(fiscal::kDispositivoMisuratore, "SCONTRINO.TXT", Risultato::Risposto);
    EXPECT_FALSE(doubles.shell.trouble);
    EXPECT_EQ(app.storico().voci().size(), 4u);
}

}  // namespace
}  // namespace pontix::program

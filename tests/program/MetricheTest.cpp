// The metrics file as an exporter's textfile collector reads it: the names, labels and types the
// chains' dashboards are written against, in the text format to the byte; each job counted once
// at its end; the devices' states and what their folders hold now; written soon after a change
// but at most once a second, and at least once a minute, on the idle devices' beat.
#include "program/Metriche.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Corsie.h"
#include "core/Version.h"
#include "courtesy/DispositivoPreconto.h"
#include "display/DispositivoDisplay.h"
#include "fiscal/DispositivoMisuratore.h"
#include "receipt/DispositivoRicevute.h"
#include "support/FakeFolderWatch.h"
#include "support/ForwardingFiles.h"
#include "support/World.h"

namespace pontix::program {
namespace {

using core::Risultato;
using testing::World;

const core::DescrizioneDispositivo& kFiscal = fiscal::kDispositivoMisuratore;
const core::DescrizioneDispositivo& kDisplay = display::kDispositivoDisplay;
const core::DescrizioneDispositivo& kCourtesy = courtesy::kDispositivoPreconto;
const core::DescrizioneDispositivo& kReceipt = receipt::kDispositivoRicevute;

// The samples of a file: each series ("name{labels}") and its value as written.
std::map<std::string, std::string> samples(const std::string& text) {
    std::map<std::string, std::string> found;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (line.empty() || line[0] == '#') continue;
        const std::size_t blank = line.rfind(' ');
        found[line.substr(0, blank)] = line.substr(blank + 1);
    }
    return found;
}

std::string jobs(const char* device, const char* outcome) {
    return std::string("pontix_jobs_total{device=\"") + device + "\",outcome=\"" + outcome + "\"}";
}
std::string of(const char* metric, const char* device) {
    return std::string(metric) + "{device=\"" + device + "\"}";
}

// Counts the writes of the file, and can make them fail.
class CountingFiles final : public testing::ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;
    bool replaceContents(const std::string& path, const std::string& bytes) override {
        if (path.ends_with(".prom")) {
            ++writes;
            if (failing) return false;
        }
        return ForwardingFiles::replaceContents(path, bytes);
    }
    int writes = 0;
    bool failing = false;
};

class MetricheTest : public ::testing::Test {
protected:
    void start(const std::string& ini = "[VARIE]\r\nGestaro_Setting=0\r\n") {
        w.folder.write("_Pontix.ini", ini);
        w.app.Form_Load();
        w.app.esegui();
    }
    std::string file() { return w.folder.read("Pontix.prom"); }
    std::map<std::string, std::string> now() { return samples(file()); }
    // The loop a second later, when a change is written at the latest.
    std::map<std::string, std::string> aSecondLater() {
        w.clock.now += kMetricheIntervalloMinimo;
        w.app.esegui();
        return now();
    }
    void report(const core::DescrizioneDispositivo& d, Risultato r, const std::string& file = "S1.txt",
                std::string detail = {}) {
        w.context.diario.registra(d, w.folder / ("IN\\" + file), r, std::move(detail));
    }
    void retry(const core::DescrizioneDispositivo& d, Risultato r, const std::string& file = "S1.txt") {
        w.context.diario.registraDaRiprovare(d, w.folder / ("IN\\" + file), r, "COM3");
    }

    World w;
};

// Every metric of the interface, each family with its help and its type before its samples,
// every device under its label, and nothing else.
TEST_F(MetricheTest, TheFileHoldsEveryMetricOfTheInterfaceWithItsHelpAndType) {
    start();
    const std::string text = file();
    const std::array<std::pair<const char*, const char*>, 10> families{{
        {"pontix_info", "gauge"},
        {"pontix_start_time_seconds", "gauge"},
        {"pontix_last_update_timestamp_seconds", "gauge"},
        {"pontix_jobs_total", "counter"},
        {"pontix_device_active", "gauge"},
        {"pontix_device_trouble", "gauge"},
        {"pontix_device_last_success_timestamp_seconds", "gauge"},
        {"pontix_jobs_waiting", "gauge"},
        {"pontix_jobs_set_aside", "gauge"},
        {"pontix_restarts_total", "counter"},
    }};
    std::set<std::string> expected{"pontix_info{version=\"" + std::string(kVersione) + "\"}",
                                   "pontix_start_time_seconds", "pontix_last_update_timestamp_seconds",
                                   "pontix_restarts_total"};
    for (const char* device : {"display", "fiscal", "receipt", "courtesy"}) {
        for (const char* outcome : {"ok", "failed", "set_aside"}) expected.insert(jobs(device, outcome));
        for (const char* metric : {"pontix_device_active", "pontix_device_trouble",
                                   "pontix_device_last_success_timestamp_seconds", "pontix_jobs_waiting",
                                   "pontix_jobs_set_aside"})
            expected.insert(of(metric, device));
    }
    std::set<std::string> series;
    for (const auto& [name, value] : samples(text)) series.insert(name);
    EXPECT_EQ(series, expected);
    for (const auto& [name, type] : families) {
        SCOPED_TRACE(name);
        const std::size_t help = text.find(std::string("# HELP ") + name + " ");
        const std::size_t typeLine = text.find(std::string("\n# TYPE ") + name + " " + type + "\n");
        const std::size_t first = text.find(std::string("\n") + name + (std::string(name) == "pontix_info" ? "{" : ""));
        ASSERT_NE(help, std::string::npos);
        ASSERT_NE(typeLine, std::string::npos);
        EXPECT_LT(help, typeLine);
        EXPECT_LT(typeLine, first);
    }
    EXPECT_EQ(now()["pontix_info{version=\"" + std::string(kVersione) + "\"}"], "1");
    EXPECT_EQ(now()["pontix_start_time_seconds"], std::to_string(w.clock.unixAtZero));
}

// A CR breaks every parser of the format: lines end with LF alone, the last one too.
TEST_F(MetricheTest, LinesEndWithLineFeedsOnly) {
    start();
    report(kFiscal, Risultato::Risposto);
    const std::string text = file();
    EXPECT_EQ(text.find('\r'), std::string::npos);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

TEST(MetricheTesto, LabelValuesAreEscapedAsTheFormatAsks) {
    struct Case {
        const char* value;
        const char* written;
    };
    const Case cases[] = {
        {"1.0.0", "1.0.0"},
        {"C:\\Pontix", "C:\\\\Pontix"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"two\nlines", "two\\nlines"},
        {"\\\"\n", "\\\\\\\"\\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(valoreEtichetta(c.value), c.written);
        StatoMetriche stato;
        stato.versione = c.value;
        const std::string text = testoMetriche(stato);
        EXPECT_NE(text.find(std::string("\npontix_info{version=\"") + c.written + "\"} 1\n"), std::string::npos);
        // Without devices: three lines for each of the first three metrics and the restarts, the
        // help and the type alone for the six metrics of the devices.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4 * 3 + 6 * 2) << "no line break of the value's own";
    }
}

// Every outcome the history knows: what it counts as, once the job has ended; a job kept for a
// later pass has not ended, whatever its outcome.
TEST(MetricheTesto, EachOutcomeCountsAsTheDocsSay) {
    struct Case {
        Risultato risultato;
        std::optional<EsitoMetrica> esito;
    };
    const Case cases[] = {
        {Risultato::Consegnato, EsitoMetrica::Ok},
        {Risultato::Risposto, EsitoMetrica::Ok},
        {Risultato::Stampato, EsitoMetrica::Ok},
        {Risultato::Mostrato, EsitoMetrica::Ok},
        {Risultato::Scartato, EsitoMetrica::Fallito},
        {Risultato::NonConsegnato, EsitoMetrica::Fallito},
        {Risultato::NonStampato, EsitoMetrica::Fallito},
        {Risultato::PortaNonAperta, EsitoMetrica::Fallito},
        {Risultato::Accantonato, EsitoMetrica::Accantonato},
        {Risultato::AccantonatoDallIngresso, EsitoMetrica::Accantonato},
        {Risultato::AccantonatoAllAvvio, EsitoMetrica::Accantonato},
        {Risultato::PortaNonImpostata, std::nullopt},
        {Risultato::IniNonTrovato, std::nullopt},
        {Risultato::NonSpostato, std::nullopt},
        {Risultato::NonCancellato, std::nullopt},
        {Risultato::Rimandato, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.risultato));
        EXPECT_EQ(esitoMetrica(core::Lavoro{&kFiscal, "S1.txt", c.risultato, "", false}), c.esito);
        EXPECT_EQ(esitoMetrica(core::Lavoro{&kFiscal, "S1.txt", c.risultato, "", true}), std::nullopt);
    }
}

// A scripted history, as the devices report it: each job once, at its end, under its device.
TEST_F(MetricheTest, EveryJobCountsOnceAtItsEndUnderItsDevice) {
    start();
    struct Step {
        const core::DescrizioneDispositivo* dispositivo;
        Risultato risultato;
        bool daRiprovare;
    };
    const Step history[] = {
        {&kFiscal, Risultato::Risposto, false},
        {&kFiscal, Risultato::NonSpostato, false},  // still tried: its end comes later
        {&kFiscal, Risultato::Consegnato, false},
        {&kFiscal, Risultato::NonCancellato, false},  // handed over already, counted then
        {&kFiscal, Risultato::NonConsegnato, true},   // tried at every tick ...
        {&kFiscal, Risultato::NonConsegnato, true},
        {&kFiscal, Risultato::NonConsegnato, true},
        {&kFiscal, Risultato::Accantonato, false},  // ... until it is set aside
        {&kFiscal, Risultato::Scartato, false},
        {&kFiscal, Risultato::Rimandato, false},  // sent again by hand: its next end counts
        {&kFiscal, Risultato::Risposto, false},
        {&kDisplay, Risultato::PortaNonImpostata, false},
        {&kDisplay, Risultato::PortaNonAperta, true},
        {&kDisplay, Risultato::PortaNonAperta, true},
        {&kDisplay, Risultato::Mostrato, false},
        {&kDisplay, Risultato::PortaNonAperta, false},  // cut off part-way
        {&kCourtesy, Risultato::Stampato, false},
        {&kCourtesy, Risultato::NonStampato, false},
        {&kCourtesy, Risultato::AccantonatoDallIngresso, false},
        {&kCourtesy, Risultato::AccantonatoAllAvvio, false},
        {&kReceipt, Risultato::Stampato, false},
        {&kReceipt, Risultato::Accantonato, false},
        {&kGestaro, Risultato::IniNonTrovato, false},
    };
    for (const Step& s : history) {
        if (s.daRiprovare) {
            retry(*s.dispositivo, s.risultato);
        } else {
            report(*s.dispositivo, s.risultato);
        }
    }
    const std::map<std::string, std::array<int, 3>> expected{
        {"fiscal", {3, 1, 1}}, {"display", {1, 1, 0}}, {"courtesy", {1, 1, 2}}, {"receipt", {1, 0, 1}}};
    const auto written = aSecondLater();
    for (const auto& [device, counts] : expected) {
        EXPECT_EQ(written.at(jobs(device.c_str(), "ok")), std::to_string(counts[0])) << device;
        EXPECT_EQ(written.at(jobs(device.c_str(), "failed")), std::to_string(counts[1])) << device;
        EXPECT_EQ(written.at(jobs(device.c_str(), "set_aside")), std::to_string(counts[2])) << device;
    }
    const std::string stamp = std::to_string(w.clock.unixAtZero);
    EXPECT_EQ(written.at(of("pontix_device_last_success_timestamp_seconds", "fiscal")), stamp);
    EXPECT_EQ(written.at(of("pontix_device_last_success_timestamp_seconds", "display")), stamp);
}

// The warning the tray shows for a device, and its end at the device's next success.
TEST_F(MetricheTest, TheTroubleGaugeFollowsTheTraysWarning) {
    start();
    EXPECT_EQ(now().at(of("pontix_device_trouble", "courtesy")), "0");
    report(kCourtesy, Risultato::NonStampato);
    auto written = aSecondLater();
    EXPECT_EQ(written.at(of("pontix_device_trouble", "courtesy")), "1");
    EXPECT_EQ(written.at(of("pontix_device_trouble", "fiscal")), "0");
    report(kFiscal, Risultato::Stampato);  // another device's success clears nothing
    EXPECT_EQ(aSecondLater().at(of("pontix_device_trouble", "courtesy")), "1");
    report(kCourtesy, Risultato::Stampato, "P2.txt");
    written = aSecondLater();
    EXPECT_EQ(written.at(of("pontix_device_trouble", "courtesy")), "0");
    EXPECT_EQ(written.at(of("pontix_device_last_success_timestamp_seconds", "courtesy")),
              std::to_string(w.clock.unixAtZero + w.clock.now / 100 - 1));
}

TEST_F(MetricheTest, ADeviceSwitchedOnIsActive) {
    start("[VARIE]\r\nGestaro_Setting=0\r\nDisplay_Active=-1\r\nMF_Active=0\r\n");
    EXPECT_EQ(now().at(of("pontix_device_active", "display")), "1");
    EXPECT_EQ(now().at(of("pontix_device_active", "fiscal")), "0");
}

// What the folders hold at the moment of the write: the outbox and the inbox of a device, the
// display text and the receipt file (with its copy being printed), and the jobs set aside, by
// the device the history names for each, or the working folder a start set it aside from.
TEST_F(MetricheTest, WaitingAndSetAsideJobsAreWhatTheFoldersHoldNow) {
    // Set aside while an earlier run ran, its line followed by more jobs than the history lists.
    std::string log = "17/12/2026 10:00:00 - Misuratore fiscale - S9.txt - messo da parte (in Accantonati\\S9.txt)\r\n";
    for (int i = 0; i < 600; ++i) log += "17/12/2026 11:00:00 - Display - Display.txt - mostrato sul display\r\n";
    w.folder.write("Pontix.log", log);
    w.folder.write("Ricevuta.txt", "RICEVUTA");
    w.folder.write("Ricevuta.txt.in stampa", "RICEVUTA");
    w.folder.write("Ricevuta.txt.non stampato 1.txt", "RICEVUTA");
    w.folder.write("Ricevuta.txt.non stampato 2.txt", "RICEVUTA");
    w.folder.write("Display.txt", "Buongiorno\r\n");
    ASSERT_TRUE(w.folder.files().createFolder(w.folder / "Accantonati"));
    w.folder.write("Accantonati\\S9.txt", "set aside by the earlier run");
    w.folder.write("Accantonati\\ignoto.txt", "no line names it");
    start("[VARIE]\r\nGestaro_Setting=0\r\nRF_File=" + (w.folder / "Ricevuta.txt") +
          "\r\nDisplay_Active=-1\r\nDisplay_File=" + (w.folder / "Display.txt") + "\r\n");
    for (const char* name : {"Gestaro\\A.txt", "Gestaro\\B.txt", "IN\\C.txt", "CortGestaro\\P.txt"}) w.folder.write(name, "job");
    ASSERT_TRUE(w.folder.files().createFolder(w.folder / "Accantonati\\2026-12-18 09.05.07"));
    ASSERT_TRUE(w.folder.files().createFolder(w.folder / "Accantonati\\2026-12-18 09.05.07\\CortIN"));
    w.folder.write("Accantonati\\2026-12-18 09.05.07\\CortIN\\P0.txt", "left by the run before");
    // Set aside now: the history says whose.
    w.folder.write("Accantonati\\P1.txt", "pre-bill");
    report(kCourtesy, Risultato::Accantonato, "P1.txt", "in Accantonati\\P1.txt");

    const auto written = aSecondLater();
    EXPECT_EQ(written.at(of("pontix_jobs_waiting", "fiscal")), "3");
    EXPECT_EQ(written.at(of("pontix_jobs_waiting", "courtesy")), "1");
    EXPECT_EQ(written.at(of("pontix_jobs_waiting", "display")), "1");
    EXPECT_EQ(written.at(of("pontix_jobs_waiting", "receipt")), "2");
    EXPECT_EQ(written.at(of("pontix_jobs_set_aside", "fiscal")), "1");
    EXPECT_EQ(written.at(of("pontix_jobs_set_aside", "courtesy")), "2");
    EXPECT_EQ(written.at(of("pontix_jobs_set_aside", "receipt")), "2");
    EXPECT_EQ(written.at(of("pontix_jobs_set_aside", "display")), "0");

    // Taken away by hand: seen at the next write of the minute, without a change to tell of it.
    w.folder.files().remove(w.folder / "Accantonati\\S9.txt");
    w.clock.now += kMetricheRinfresco;
    w.app.esegui();
    EXPECT_EQ(now().at(of("pontix_jobs_set_aside", "fiscal")), "0");
}

// A set-aside job sent again with "Rimanda" leaves the set-aside jobs for its outbox.
TEST_F(MetricheTest, AJobSentAgainWaitsInItsOutboxAndIsSetAsideNoMore) {
    start();
    ASSERT_TRUE(w.folder.files().createFolder(w.folder / "Accantonati"));
    w.folder.write("Accantonati\\S1.txt", "receipt");
    report(kFiscal, Risultato::Accantonato, "S1.txt", "in Accantonati\\S1.txt");
    EXPECT_EQ(aSecondLater().at(of("pontix_jobs_set_aside", "fiscal")), "1");
    w.messages.answers.push_back(platform::MessageAnswer::Yes);
    ASSERT_TRUE(w.app.accantonati().rimanda(w.app.storico().voci().front().numero));
    const auto written = aSecondLater();
    EXPECT_EQ(written.at(of("pontix_jobs_set_aside", "fiscal")), "0");
    EXPECT_EQ(written.at(of("pontix_jobs_waiting", "fiscal")), "1");
    EXPECT_EQ(written.at(jobs("fiscal", "set_aside")), "1") << "a counter never goes back";
}

// Written soon after a change, at most once a second however many come, and at least once a
// minute; the minute's write falls on the beat the idle devices look in full on.
TEST(MetricheTempi, ChangesAreWrittenAtMostOnceASecondAndTheFileAtLeastOnceAMinute) {
    World w;
    CountingFiles files(w.folder.files());
    core::Context context(w.services(files), core::SystemPaths{w.folder.path(), w.folder.path()});
    Application app(context, creaDispositivi(context));
    w.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\n");
    w.clock.now = 1234;
    app.Form_Load();
    EXPECT_EQ(app.metriche().prossimaScadenza(), 1234) << "the first write as soon as the start is over";
    app.esegui();
    EXPECT_EQ(files.writes, 1);

    const auto job = [&](const char* name) {
        context.diario.registra(kFiscal, w.folder / ("IN\\" + std::string(name)), Risultato::Risposto);
    };
    w.clock.now = 1300;
    job("S1.txt");
    app.esegui();
    EXPECT_EQ(files.writes, 1);
    EXPECT_EQ(app.metriche().prossimaScadenza(), 1234 + kMetricheIntervalloMinimo);
    for (std::int64_t t = 1301; t < 1334; t += 10) {
        w.clock.now = t;
        job("S2.txt");
        app.esegui();
    }
    EXPECT_EQ(files.writes, 1);
    w.clock.now = 1334;
    app.esegui();
    EXPECT_EQ(files.writes, 2);
    EXPECT_EQ(samples(w.folder.read("Pontix.prom")).at(jobs("fiscal", "ok")), "5");

    // Nothing changes: the next write a minute later at most, on the beat.
    const std::optional<std::int64_t> due = app.metriche().prossimaScadenza();
    ASSERT_TRUE(due);
    EXPECT_LE(*due, 1334 + kMetricheRinfresco);
    EXPECT_GT(*due, 1334 + kMetricheRinfresco - core::kFiduciaCentesimi);
    EXPECT_EQ(*due % core::kFiduciaCentesimi, 0);
    w.clock.now = *due - 1;
    app.esegui();
    EXPECT_EQ(files.writes, 2);
    w.clock.now = *due;
    app.esegui();
    EXPECT_EQ(files.writes, 3);
    EXPECT_EQ(app.metriche().prossimaScadenza(), *due + kMetricheRinfresco);
    EXPECT_EQ(samples(w.folder.read("Pontix.prom")).at("pontix_last_update_timestamp_seconds"),
              std::to_string(w.clock.unixAtZero + *due / 100));

    // A write that fails is tried again at the next change's second, not at every turn.
    w.failures.expect();
    files.failing = true;
    w.clock.now = *due + 500;
    job("S3.txt");
    app.esegui();
    EXPECT_EQ(files.writes, 4);
    app.esegui();
    EXPECT_EQ(files.writes, 4);
    files.failing = false;
    job("S4.txt");
    w.clock.now += kMetricheIntervalloMinimo;
    app.esegui();
    EXPECT_EQ(files.writes, 5);
    EXPECT_EQ(samples(w.folder.read("Pontix.prom")).at(jobs("fiscal", "ok")), "7");
    EXPECT_EQ(w.failures.steps, std::vector<std::string>{"Metriche: scrivi"});
}

// An idle program whose places are all watched wakes on the devices' common beat; the minute's
// write wakes it no more often than a program without the file.
TEST(MetricheTempi, AnIdleProgramWakesNoMoreOftenForTheFile) {
    const auto wakes = [](const char* metriche) {
        World w;
        testing::FakeFolderWatch watch;
        core::Services services = w.services(w.folder.files());
        services.cartelle = &watch;
        core::Context context(services, core::SystemPaths{w.folder.path(), w.folder.path()});
        Application app(context, creaDispositivi(context));
        w.folder.write("_Pontix.ini", std::string("[VARIE]\r\nGestaro_Setting=0\r\nMetriche_File=") + metriche + "\r\n");
        w.clock.now = 1234;  // the start falls between two beats
        app.Form_Load();
        std::vector<std::int64_t> times;
        app.esegui();
        while (const auto due = app.prossimaScadenza()) {
            if (*due > 10 * kMetricheRinfresco) break;
            w.clock.now = std::max(w.clock.now, *due);
            times.push_back(w.clock.now);
            app.esegui();
        }
        return std::make_pair(times, w.folder.exists("Pontix.prom") ? samples(w.folder.read("Pontix.prom")) : decltype(samples("")){});
    };
    const auto [without, none] = wakes("0");
    const auto [with, file] = wakes("");
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(with, without);
    EXPECT_LE(without.size(), 10u * kMetricheRinfresco / core::kFiduciaCentesimi + 2);
    // Written within the last minute of the ten.
    EXPECT_GE(std::stoll(file.at("pontix_last_update_timestamp_seconds")),
              testing::FakeClock().unixAtZero + 9 * kMetricheRinfresco / 100);
}

TEST(MetricheFile, TheKeyNamesTheFileOrNone) {
    struct Case {
        const char* chiave;
        std::optional<std::string> file;
    };
    const Case cases[] = {
        {"", "C:\\Pontix\\Pontix.prom"},
        {"0", std::nullopt},
        {"D:\\Metriche\\Cassa 1.prom", "D:\\Metriche\\Cassa 1.prom"},
        {"\\\\server\\metriche\\cassa1.prom", "\\\\server\\metriche\\cassa1.prom"},
        {"cassa1.prom", "C:\\Pontix\\cassa1.prom"},
        {"00", "C:\\Pontix\\00"},
    };
    for (const Case& c : cases) EXPECT_EQ(fileMetriche(c.chiave, "C:\\Pontix"), c.file) << c.chiave;
}

// Missing, empty, "0" or a path, as the settings load reads it at the start and after a save.
TEST_F(MetricheTest, MetricheFileMissingEmptyNoneOrAPath) {
    struct Case {
        const char* ini;
        const char* written;  // nullptr: no file
    };
    const Case cases[] = {
        {"", "Pontix.prom"},
        {"Metriche_File=\r\n", "Pontix.prom"},
        {"Metriche_File=0\r\n", nullptr},
        {"Metriche_File=<folder>\\Metriche\\Cassa 1.prom\r\n", "Metriche\\Cassa 1.prom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        World world;
        ASSERT_TRUE(world.folder.files().createFolder(world.folder / "Metriche"));
        std::string key = c.ini;
        if (const std::size_t at = key.find("<folder>"); at != std::string::npos) key.replace(at, 8, world.folder.path());
        world.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\n" + key);
        world.app.Form_Load();
        world.app.esegui();
        for (const char* name : {"Pontix.prom", "Metriche\\Cassa 1.prom"})
            EXPECT_EQ(world.folder.exists(name), c.written != nullptr && std::string(name) == c.written) << name;
        EXPECT_EQ(world.app.metriche().prossimaScadenza().has_value(), c.written != nullptr);
    }
}

// A save that names another file writes that one from then on, counting on from what it holds.
TEST_F(MetricheTest, ASaveThatNamesAnotherFileWritesThatOne) {
    start();
    report(kFiscal, Risultato::Risposto);
    ASSERT_EQ(aSecondLater().at(jobs("fiscal", "ok")), "1");
    w.folder.write("Altro.prom", jobs("fiscal", "ok") + " 10\n");
    w.store().ScriviIni("VARIE", "Metriche_File", w.folder / "Altro.prom", w.ini());
    w.app.cmdSalva_Click();
    report(kFiscal, Risultato::Risposto, "S2.txt");
    w.clock.now += kMetricheIntervalloMinimo;
    w.app.esegui();
    EXPECT_EQ(samples(w.folder.read("Altro.prom")).at(jobs("fiscal", "ok")), "11");
    EXPECT_EQ(now().at(jobs("fiscal", "ok")), "1") << "the earlier file is left as it was";
}

// Each start counts on from what the file says, the jobs it sets aside at the start included;
// a clean end writes its last counts at once.
TEST_F(MetricheTest, TheCountersGoOnAcrossRestarts) {
    w.folder.write("Pontix.prom", "# HELP pontix_jobs_total Jobs.\n# TYPE pontix_jobs_total counter\n" +
                                      jobs("fiscal", "ok") + " 41\n" + jobs("courtesy", "set_aside") + " 2\n" +
                                      of("pontix_device_last_success_timestamp_seconds", "fiscal") + " 1797500000\n" +
                                      "pontix_restarts_total 3\n");
    ASSERT_TRUE(w.folder.files().createFolder(w.folder / "CortIN"));
    w.folder.write("CortIN\\P1.txt", "left by the run before");
    start();
    auto written = now();
    EXPECT_EQ(written.at(jobs("fiscal", "ok")), "41");
    EXPECT_EQ(written.at(jobs("courtesy", "set_aside")), "3");
    EXPECT_EQ(written.at(jobs("display", "ok")), "0");
    EXPECT_EQ(written.at(of("pontix_device_last_success_timestamp_seconds", "fiscal")), "1797500000");
    EXPECT_EQ(written.at(of("pontix_jobs_set_aside", "courtesy")), "1");
    EXPECT_EQ(written.at("pontix_restarts_total"), "3");

    w.clock.now += 10;
    report(kFiscal, Risultato::Risposto);
    w.app.Form_Unload();
    written = now();
    EXPECT_EQ(written.at(jobs("fiscal", "ok")), "42");
    EXPECT_EQ(written.at(of("pontix_device_last_success_timestamp_seconds", "fiscal")), std::to_string(w.clock.unixAtZero));
    EXPECT_FALSE(w.app.metriche().prossimaScadenza()) << "nothing is written after the end";
}

// A start the guardian made after a crash or a hang counts one restart more than the file says;
// an ordinary start none.
TEST_F(MetricheTest, AStartByTheGuardianCountsARestart) {
    w.folder.write("Pontix.prom", "pontix_restarts_total 3\n");
    w.app.riavviatoDalGuardiano();
    start();
    EXPECT_EQ(now().at("pontix_restarts_total"), "4");
    w.app.Form_Unload();
    World next;
    next.folder.write("Pontix.prom", w.folder.read("Pontix.prom"));
    next.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\n");
    next.app.Form_Load();
    next.app.esegui();
    EXPECT_EQ(samples(next.folder.read("Pontix.prom")).at("pontix_restarts_total"), "4");
}

// What is not ours, or not whole, is passed over: those counters start from nought again.
TEST(MetricheTesto, AFileReadBackKeepsOnlyWholeLinesOfOurs) {
    StatoMetriche stato;
    stato.dispositivi.push_back({.etichetta = "fiscal", .lavori = {7, 8, 9}, .ultimoSuccesso = 1797500000});
    stato.riavvii = 4;
    const StatoMetriche back = rileggiMetriche(testoMetriche(stato));
    ASSERT_EQ(back.dispositivi.size(), 1u);
    EXPECT_EQ(back.dispositivi[0].etichetta, "fiscal");
    EXPECT_EQ(back.dispositivi[0].lavori, (std::array<std::uint64_t, 3>{7, 8, 9}));
    EXPECT_EQ(back.dispositivi[0].ultimoSuccesso, 1797500000);
    EXPECT_EQ(back.riavvii, 4u);

    const std::string odd = jobs("fiscal", "ok") + " x\n" + jobs("fiscal", "failed") + " -2\n" +
                            "pontix_jobs_total{device=\"fiscal\",outcome=\"lost\"} 5\n" +
                            "pontix_jobs_total{device=\"fiscal\" 6\n" + jobs("display", "ok") + " 12\n" +
                            "pontix_restarts_total{x=\"1\"} 9\n" + jobs("courtesy", "ok") + " 99";
    const StatoMetriche read = rileggiMetriche(odd);
    ASSERT_EQ(read.dispositivi.size(), 1u);
    EXPECT_EQ(read.dispositivi[0].etichetta, "display");
    EXPECT_EQ(read.dispositivi[0].lavori[0], 12u);
    EXPECT_EQ(read.riavvii, 0u);
}

}  // namespace
}  // namespace pontix::program

// What the Windows event log is told, and when: the start and the clean end, a start after a run
// that did not end cleanly, a device that starts failing and the same device working again (at
// most one event a minute each, the last word always the tray's), the jobs set aside; never a
// job's content, never a password.
#include "program/RegistroEventi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "display/DispositivoDisplay.h"
#include "fiscal/DispositivoMisuratore.h"
#include "program/Application.h"
#include "support/FailureHook.h"
#include "support/TestFolder.h"
#include "support/TestServices.h"

namespace pontix::program {
namespace {

namespace fs = std::filesystem;
using core::Risultato;
using platform::EventKind;
using Event = testing::RecordingEventLog::Event;

// These two words are put in job files and settings so that they can be searched for in the
// events: finding either means that something private was told.
constexpr const char* kContenuto = "CONTENUTO-RISERVATO";
constexpr const char* kParola = "PAROLA-SEGRETA";
constexpr const char* kNonAvviato = "driver non avviato: \"C:\\Onda\\OndaDriver.exe\": Impossibile trovare il file specificato";

// One run of the program over a till's folder, as a start of Pontix.exe makes it.
struct Corsa : testing::FailureHook, testing::TestServices {
    // The two bases are built before the members, so services() can already be called to make the
    // context. The application comes last because it works on that context.
    explicit Corsa(testing::TestFolder& f)
        : folder(f), context(services(f.files()), core::SystemPaths{f.path(), f.path()}), app(context) {}

    // A reference, because the folder outlives the run: the next run finds the files this one
    // left.
    testing::TestFolder& folder;
    core::Context context;
    Application app;
};

// A till whose settings come from Gestaro, passwords included, and whose jobs hold what no
// event may show.
struct Cassa {
    Cassa() {
        folder.files().createFolder(folder / "Tarvenix");
        folder.write("Tarvenix\\_Local.ini", std::string("[Varie]\r\nSi_FTP_ptp=ftp.negozio.it\r\nSi_NomeUT_ptp=cassa\r\n") +
                                                 "Si_Psw_ptp=" + kParola + "\r\nGG_CONNESSIONE=Negozio\r\nGG_ACCOUNT=cassa\r\n" +
                                                 "GG_PSW=" + kParola + "\r\n");
        // The slash binds tighter than the plus, so the path is made first and then joined to the
        // text on both sides. The value -1 turns on the taking over of Gestaro's settings.
        folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=-1\r\nGestaro_Directory=" + folder / "Tarvenix" + "\r\n");
    }
    // Kept apart from the constructor so that a test can change the files before the program reads
    // them.
    void avvia() { w->app.Form_Load(); }
    // The run stops here without a clean end, and Pontix starts again: its report, if any,
    // written a minute after the run started.
    void riavviaDopoArresto(const char* rapporto) {
        // Needs a run that has been started, since the session file must exist. Its time stands
        // for the start of that run, and the report is dated from it.
        const auto started = fs::last_write_time(folder.native("Sessione.txt"));
        if (rapporto != nullptr) {
            ASSERT_TRUE(folder.files().createFolder(folder / "Rapporti"));
            folder.write(std::string("Rapporti\\") + rapporto, "MDMP");
            fs::last_write_time(folder.native(std::string("Rapporti\\") + rapporto), started + std::chrono::minutes(1));
        }
        // Destroying the run without Form_Unload is what makes the end unclean. The old run goes
        // before the new one is made, so the two do not exist together. The new run has its own
        // recorder, so eventi() then holds what was told since the second start.
        w.reset();
        w = std::make_unique<Corsa>(folder);
        avvia();
    }
    // Writes straight to the diary, with no device at work. The job file holds the private word,
    // so an event that quoted a job's content would be caught.
    void riporta(const core::DescrizioneDispositivo& d, Risultato r, const std::string& file = "S1.txt",
                 const std::string& dettaglio = {}) {
        folder.write("IN\\" + file, kContenuto);
        w->context.diario.registra(d, folder / ("IN\\" + file), r, dettaglio);
    }
    void nonConsegnato(const std::string& file = "S1.txt") {
        // The outcome recorded here is one to be tried again, unlike riporta, whose outcomes are
        // final.
        folder.write("IN\\" + file, kContenuto);
        w->context.diario.registraDaRiprovare(fiscal::kDispositivoMisuratore, folder / ("IN\\" + file),
                                              Risultato::NonConsegnato, kNonAvviato);
    }
    // Time goes by, and the program's loop has its turns meanwhile, as the window's loop gives them.
    void passa(std::int64_t centesimi) {
        // The clock jumps from one due time to the next, so each turn of the loop sees its own
        // time and not the end of the wait. A turn due exactly at the end is still run, which the
        // tests on the edge of the minute rely on.
        const std::int64_t until = w->clock.now + centesimi;
        while (const auto due = w->app.prossimaScadenza()) {
            if (*due > until) break;
            // A turn that is already overdue must not move the clock back.
            if (*due > w->clock.now) w->clock.now = *due;
            w->app.esegui();
        }
        // Covers what is left after the last turn, or the whole wait when nothing was due.
        w->clock.now = until;
    }
    const std::vector<Event>& eventi() const { return w->eventi.events; }
    // The description is asked of the current run, so the expected text follows the program's own
    // wording. The start is event 1 and the clean end event 2.
    Event avvio() const { return {EventKind::Information, 1, {w->app.descrizione()}}; }
    Event chiusura() const { return {EventKind::Information, 2, {w->app.descrizione()}}; }

    testing::TestFolder folder;
    std::unique_ptr<Corsa> w = std::make_unique<Corsa>(folder);
};

// The strings are the device, the sentence shown for it, the job's file name and the outcome with
// its detail in brackets.
Event inErrore(const std::string& file = "S1.txt") {
    return {EventKind::Warning, 10,
            {"Misuratore fiscale", "Misuratore fiscale: scontrino non consegnato al driver", file,
             std::string("non consegnato al driver (") + kNonAvviato + ")"}};
}
Event diNuovo(const std::string& file) {
    return {EventKind::Information, 11, {"Misuratore fiscale", file, "confermato dal driver"}};
}
// The second string is the number of jobs the event stands for, while the file and its place are
// those of the last one.
Event messiDaParte(const std::string& quanti, const std::string& file) {
    return {EventKind::Warning, 20,
            {"Misuratore fiscale", quanti, file, "messo da parte (in Accantonati\\" + file + ")"}};
}

void nienteDiRiservato(const std::vector<Event>& events) {
    for (const Event& e : events)
        for (const std::string& s : e.strings) {
            EXPECT_EQ(s.find(kContenuto), std::string::npos) << e;
            EXPECT_EQ(s.find(kParola), std::string::npos) << e;
        }
}

TEST(RegistroEventi, WhatIsToldWhen) {
    // told is a function because the expected events contain the temporary folder and the
    // program's description. It is called after the script, on the run that is then current.
    struct Case {
        const char* what;
        std::function<void(Cassa&)> script;
        std::function<std::vector<Event>(Cassa&)> told;
    };
    const std::int64_t minuto = kAvvisoStessoDispositivoCentesimi;
    const Case cases[] = {
        {"a start",
         [](Cassa& c) {
             c.avvia();
             // Taken over from Gestaro, in the form the tests' data protection leaves readable.
             EXPECT_NE(c.folder.read("_Pontix.ini").find(kParola), std::string::npos);
         },
         [](Cassa& c) { return std::vector<Event>{c.avvio()}; }},
        {"a clean end",
         [](Cassa& c) {
             c.avvia();
             c.w->app.Form_Unload();
         },
         [](Cassa& c) {
             return std::vector<Event>{c.avvio(), c.chiusura()};
         }},
        {"a device failing, again within the minute and long after: its start only",
         [&](Cassa& c) {
             // The three failures come at 0, half a minute and three and a half minutes. The
             // device does not work in between, so its state does not change and the two later
             // ones tell nothing, even the one well after the minute.
             c.avvia();
             c.nonConsegnato();
             c.passa(minuto / 2);
             c.nonConsegnato();
             c.passa(minuto * 3);
             c.nonConsegnato();
         },
         [](Cassa& c) { return std::vector<Event>{c.avvio(), inErrore()}; }},
        {"working again after the minute: told at once",
         [&](Cassa& c) {
             c.avvia();
             c.nonConsegnato();
             // A whole minute has gone by since the warning, so the recovery need not be held and
             // is told by the report itself, without a turn of the loop.
             c.passa(minuto);
             c.riporta(fiscal::kDispositivoMisuratore, Risultato::Risposto, "S2.txt");
         },
         [](Cassa& c) { return std::vector<Event>{c.avvio(), inErrore(), diNuovo("S2.txt")}; }},
        {"working again within the minute: told once the minute is over",
         [&](Cassa& c) {
             c.avvia();
             c.nonConsegnato();
             c.passa(1000);
             c.riporta(fiscal::kDispositivoMisuratore, Risultato::Risposto, "S2.txt");
             // With the 1000 already gone this reaches one hundredth of a second before the minute
             // is over, and the events are still the start and the warning. The last hundredth
             // brings the third.
             c.passa(minuto - 1000 - 1);
             EXPECT_EQ(c.eventi().size(), 2u);
             c.passa(1);
         },
         [](Cassa& c) { return std::vector<Event>{c.avvio(), inErrore(), diNuovo("S2.txt")}; }},
        {"failing, working and failing again within the minute: nothing more",
         [&](Cassa& c) {
             c.avvia();
             c.nonConsegnato();
             c.passa(1000);
             c.riporta(fiscal::kDispositivoMisuratore, Risultato::Risposto, "S2.txt");
             c.passa(1000);
             // The device is back in the state last told, so the recovery that was being held no
             // longer has to be told.
             c.nonConsegnato("S3.txt");
             c.passa(minuto * 2);
             // An empty optional compares as less than any number, so this holds both when nothing
             // is due and when the next turn comes within a minute.
             EXPECT_FALSE(c.w->app.prossimaScadenza() > c.w->clock.now + minuto);
         },
         [](Cassa& c) { return std::vector<Event>{c.avvio(), inErrore()}; }},
        {"two devices failing at once: each is told",
         [](Cassa& c) {
             c.avvia();
             c.nonConsegnato();
             // Comes at the same instant as the fiscal warning and is not held back by it: the
             // minute is counted for each device.
             c.riporta(display::kDispositivoDisplay, Risultato::PortaNonAperta, "Display.txt");
         },
         [](Cassa& c) {
             return std::vector<Event>{c.avvio(), inErrore(),
                                       {EventKind::Warning, 10,
                                        {"Display", "Display: porta del display non aperta", "Display.txt",
                                         "porta del display non aperta"}}};
         }},
        {"a job set aside, then two more within the minute: told together once it is over",
         [&](Cassa& c) {
             c.avvia();
             c.nonConsegnato();
             c.passa(3000);
             // Told at once although the warning came only 3000 hundredths before: jobs set aside
             // have a minute of their own. It starts here, so the two that follow 100 later are
             // held and told as one event, with the count 2 and the name of the last.
             c.riporta(fiscal::kDispositivoMisuratore, Risultato::Accantonato, "S1.txt", "in Accantonati\\S1.txt");
             c.passa(100);
             c.riporta(fiscal::kDispositivoMisuratore, Risultato::Accantonato, "S2.txt", "in Accantonati\\S2.txt");
             c.riporta(fiscal::kDispositivoMisuratore, Risultato::Accantonato, "S3.txt", "in Accantonati\\S3.txt");
             c.passa(minuto);
         },
         [](Cassa& c) {
             return std::vector<Event>{c.avvio(), inErrore(), messiDaParte("1", "S1.txt"), messiDaParte("2", "S3.txt")};
         }},
        {"a job sent again by hand: nothing",
         [](Cassa& c) {
             c.avvia();
             c.riporta(fiscal::kDispositivoMisuratore, Risultato::Rimandato, "S1.txt", "da Accantonati\\S1.txt");
         },
         [](Cassa& c) { return std::vector<Event>{c.avvio()}; }},
        {"a clean end tells first what is held back",
         [](Cassa& c) {
             c.avvia();
             c.nonConsegnato();
             c.passa(1000);
             c.riporta(fiscal::kDispositivoMisuratore, Risultato::Risposto, "S2.txt");
             // The recovery is still waiting for the end of its minute. The clean end lets it out
             // before its own event, otherwise the log would close on a device in error.
             c.w->app.Form_Unload();
         },
         [](Cassa& c) {
             return std::vector<Event>{c.avvio(), inErrore(), diNuovo("S2.txt"), c.chiusura()};
         }},
        {"Gestaro's settings not found, and found again a while after: after the start",
         [&](Cassa& c) {
             // Removed before the start, so that the first reading of the settings fails.
             c.folder.files().remove(c.folder / "Tarvenix\\_Local.ini");
             c.avvia();
             // Lets the minute of the warning run out, so that the recovery is told at once.
             c.passa(minuto);
             c.folder.write("Tarvenix\\_Local.ini", "[Varie]\r\n");
             // Saving makes the program look at Gestaro's settings again. The loop has no turn
             // between the writing of the file and this call.
             c.w->app.cmdSalva_Click();
         },
         [](Cassa& c) {
             const std::string folder = c.folder / "Tarvenix";
             return std::vector<Event>{c.avvio(),
                                       {EventKind::Warning, 12,
                                        {"Settaggi come Gestaro", "Settaggi come Gestaro: _Local.ini non trovato in " + folder +
                                                                  ", nessuna impostazione presa"}},
                                       {EventKind::Information, 13, {"Settaggi come Gestaro"}}};
         }},
        {"a start after a crash: its report",
         [](Cassa& c) {
             c.avvia();
             c.riavviaDopoArresto("Pontix 2026-12-18 09.05.08.dmp");
         },
         [](Cassa& c) {
             return std::vector<Event>{c.avvio(),
                                       {EventKind::Error, 3, {c.folder / "Rapporti\\Pontix 2026-12-18 09.05.08.dmp"}}};
         }},
        {"a start after an end without a report, which left a receipt in the inbox",
         [](Cassa& c) {
             c.avvia();
             // Written after the first start, so that it is the second one that finds it in the
             // inbox and sets it aside.
             c.folder.write("IN\\S0000.txt", kContenuto);
             c.riavviaDopoArresto(nullptr);
         },
         [](Cassa& c) {
             return std::vector<Event>{c.avvio(),
                                       {EventKind::Warning, 4, {c.folder.path()}},
                                       {EventKind::Warning, 20,
                                        {"Misuratore fiscale", "1", "S0000.txt",
                                         "messo da parte all'avvio (in Accantonati\\2026-12-18 09.05.07\\IN)"}}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new till for each case: the folder, the clock and the recorded events start afresh,
        // and the minutes of one case do not count in the next.
        Cassa cassa;
        c.script(cassa);
        EXPECT_EQ(cassa.eventi(), c.told(cassa));
        nienteDiRiservato(cassa.eventi());
    }
}

// The fiscal driver cannot be started: the receipt is tried at every look for 30 s, then set
// aside. One warning for the device however many tries, and one for the job set aside.
TEST(RegistroEventi, ADriverThatCannotBeStartedIsToldOnceThenItsJobSetAside) {
    Cassa c;
    // Replaces the settings written by the constructor before anything reads them.
    // Gestaro_Setting=0 makes this file the source, so the password is put here for the final
    // check.
    c.folder.write("_Pontix.ini", "[VARIE]\r\nGestaro_Setting=0\r\nMF_Active=-1\r\nMF_Prot=ONDA DRIVER - 91\r\nMF_File=" +
                                      (c.folder / "MF_File.txt") + "\r\nMF_File_Output=" + (c.folder / "out.txt") +
                                      "\r\nMF_Driver=C:\\Onda\\OndaDriver.exe\r\nMF_Ritardo=50\r\nFTP_Pw=" + kParola +
                                      "\r\n");
    // The run exists already, but nothing has been started yet: from here on every start of a
    // process fails.
    c.w->process.succeed = false;
    c.avvia();
    c.folder.write("Gestaro\\S1.txt", kContenuto);
    // The margin of 1000 is ten seconds beyond the 30 of the retries, so the setting aside also
    // falls within the wait.
    c.passa(core::kRiprovaCentesimi + 1000);
    // Guards the access to the entry at position 1, the one that counts the tries.
    ASSERT_GT(c.w->app.storico().voci().size(), 1u);
    // Shows that the single warning below stands for many failed tries and not for one.
    ASSERT_GT(c.w->app.storico().voci()[1].tentativi, 10);
    ASSERT_TRUE(c.folder.exists("Accantonati\\S1.txt"));
    const std::vector<Event> told{c.avvio(), inErrore(), messiDaParte("1", "S1.txt")};
    EXPECT_EQ(c.eventi(), told);
    nienteDiRiservato(c.eventi());
}

// The guardian leaves Pontix down: an error, with the line it writes in Pontix.log.
TEST(RegistroEventi, TheGuardianLeavingPontixDownIsAnError) {
    // No program is started here: the guardian tells the log directly, through the function under
    // test.
    testing::RecordingEventLog eventi;
    const std::string resa = "Pontix bloccato: la finestra non risponde da 60 secondi, rapporto in Rapporti\\Pontix "
                             "2027-01-03 19.38.37 bloccato.dmp; riavviato gi\xE0 5 volte negli ultimi 10 minuti, non viene "
                             "pi\xF9 riavviato";
    // The line goes in whole, as the event's one string, with its accented letters as single
    // bytes.
    segnalaRiavviiFiniti(eventi, resa);
    EXPECT_EQ(eventi.events, (std::vector<Event>{{EventKind::Error, 5, {resa}}}));
}

// The numbers are an interface: each once, each with its kind; the message table's texts take
// as many strings as each event carries (checked against Pontix.exe under Wine).
TEST(RegistroEventi, EveryEventHasItsOwnNumber) {
    std::set<std::uint32_t> numbers;
    for (const VoceEvento& v : catalogoEventi()) {
        // insert answers false in second when the number is already in the set, so an event that
        // reuses one is named by the failure.
        EXPECT_TRUE(numbers.insert(static_cast<std::uint32_t>(v.evento)).second) << static_cast<std::uint32_t>(v.evento);
        // At least one string is required of an event, so that its text has something to show
        // besides the fixed words.
        EXPECT_GE(v.stringhe, 1);
    }
}

}  // namespace
}  // namespace pontix::program

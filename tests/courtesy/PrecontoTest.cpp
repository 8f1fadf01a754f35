// The pre-bill dispatch and the plain-text printers: what reaches the recording printer or the
// courtesy serial port for each courtesy printer type.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "courtesy/DispositivoPreconto.h"
#include "courtesy/CourtesyWorld.h"
#include "support/ProgramLoop.h"

namespace pontix::testing {
namespace {

using Transcript = std::vector<std::string>;

// Follows every DPT-282 job that could be read, even one without a printable line, so it also
// marks in the tests that a job was sent to its end.
const std::string kClosing = std::string(" \r\n \r\n \r\n \r\n \r\n") + "\x1bm";

class PrecontoTest : public ::testing::Test {
protected:
    PrecontoTest() {
        // One printer for each way of naming a port. "NE01:" is in capitals so that a lower-case
        // setting shows whether case matters.
        w.installed({{"OLIVETTI PRT100", "COM3:"}, {"Rete", "NE01:"}, {"SAMSUNG SRP-350", "COM2:"}});
    }
    CourtesyWorld w;
};

// The type must match exactly: another case or a trailing blank finds no renderer. The job holds a
// line for each of the real types, so a renderer picked by mistake would leave a trace.
TEST_F(PrecontoTest, ATypeWithoutARendererPrintsNothingAndTheJobGoes) {
    for (const char* type : {"NON PRESENTE", "samsung", "", "Olivetti PRT100 NonFiscale", "DPT-282 "}) {
        SCOPED_TRACE(type);
        w.setCourtesy(type, "2");
        w.print("A\r\n#1\r\nN2xx:B\r\nN:SCO:TXT:C\r\n");
        EXPECT_TRUE(w.printer.transcript.empty());
        EXPECT_TRUE(w.courtesy.received.empty());
        EXPECT_TRUE(w.courtesy.events.empty());
        EXPECT_TRUE(w.messages.shown.empty());
    }
}

// The marker is removed wherever it stands, but only with a capital D. An empty line prints as an
// empty line here, where SAMSUNG repeats the one before, and the last line needs no line end.
TEST_F(PrecontoTest, OlivettiPrintsEveryLineWithoutItsMarkers) {
    w.setCourtesy("OLIVETTI PRT100 NonFiscale", "3");
    w.print("\xA7" "DTotale\xA7" "D  12,50\r\n\xA7" "d\r\n\r\nFine");
    EXPECT_EQ(w.printer.transcript,
              (Transcript{"select OLIVETTI PRT100", "font FontA11", "print Totale  12,50", "font FontA11",
                          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): split to end the escape
                          "print \xA7" "d", "font FontA11", "print ", "font FontA11", "print Fine", "end job"}));
}

// A line counts when it begins exactly with "N:SCO:TXT:". With nothing after the marker it prints
// empty; a shorter marker, small letters or a leading blank make it skipped.
TEST_F(PrecontoTest, UniposPrintsItsOwnLinesAndTenLineAdvances) {
    w.setCourtesy("UNIPOS TARVENIX", "3");
    // Five prints, each of a blank and a CR LF. They close every readable job, even an empty one,
    // so paper moves although no line was printed.
    const Transcript advances(5, "print  \r\n");
    struct {
        const char* what;
        std::string job;
        Transcript lines;
    } const cases[] = {
        {"its lines without the marker, others skipped",
         "N:SCO:TXT:Totale 12,50\r\nN:SCO:TXT:\r\nN:SCO:TX\r\nn:sco:txt:x\r\n N:SCO:TXT:y\r\n",
         {"font Courier New", "size 9", "print Totale 12,50", "font Courier New", "size 9", "print "}},
        {"a job without its lines", "Totale\r\n", {}},
        {"an empty job", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.printer.transcript.clear();
        w.print(c.job);
        EXPECT_EQ(w.printer.transcript,
                  Transcript{"select OLIVETTI PRT100"} + c.lines + advances + Transcript{"end job"});
    }
}

// These types use the free port form: "Ne01" becomes "Ne01:" and matches "NE01:", while "03"
// becomes "COM03:" and matches nothing. Without a match they print on the current printer, unlike
// SAMSUNG, which drops the job.
TEST_F(PrecontoTest, ThePlainTextPrintersFindTheirPortWithoutRegardToCase) {
    struct {
        const char* port;
        const char* selected;  // nullptr: the current printer stays
    } const cases[] = {
        {"3", "OLIVETTI PRT100"}, {" 3 ", "OLIVETTI PRT100"}, {"Ne01", "Rete"}, {"ne01", "Rete"},
        {"COM3", "OLIVETTI PRT100"}, {"03", nullptr},       {"7", nullptr},
    };
    for (const char* type : {"OLIVETTI PRT100 NonFiscale", "UNIPOS TARVENIX"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(type) + " on " + c.port);
            // Set again in every round, because a job that finds its printer leaves it selected
            // and would hide a later failure to select.
            w.printer.current = "Predefinita";
            w.printer.transcript.clear();
            w.setCourtesy(type, c.port);
            // This line prints with both types: OLIVETTI takes it whole, UNIPOS without its
            // marker.
            w.print("N:SCO:TXT:A\r\n");
            EXPECT_EQ(w.printer.current, c.selected ? c.selected : "Predefinita");
            const Transcript selected(w.printer.transcript.begin(), w.printer.transcript.begin() + 1);
            // True on both sides when a printer was expected and selected, false on both when none
            // was. In the second case the first step is a font, not a selection.
            EXPECT_EQ(selected == Transcript{std::string("select ") + (c.selected ? c.selected : "")},
                      c.selected != nullptr);
            EXPECT_EQ(w.printer.transcript.back(), "end job") << "printed on the current printer";
        }
    }
}

// Selecting the printer is allowed before the file turns out to be unreadable, but no font, text
// or job end may follow. SAMSUNG differs here and prints an error page.
TEST_F(PrecontoTest, APlainTextJobThatCannotBeReadPrintsNothing) {
    for (const char* type : {"OLIVETTI PRT100 NonFiscale", "UNIPOS TARVENIX"}) {
        SCOPED_TRACE(type);
        w.setCourtesy(type, "3");
        w.printer.transcript.clear();
        testing::runToEnd(w.clock, w.preconto.LanciaFileCort(w.folder / "CortIN\\missing.txt"));
        for (const std::string& op : w.printer.transcript) EXPECT_EQ(op.rfind("select ", 0), 0u) << op;
        EXPECT_EQ(w.printer.jobsEnded, 0);
    }
}

// Lines that begin with "N2" are sent as testoN2 returns them, each ended by CR LF even where the
// job had a lone CR. The rest is skipped, and then comes the closing part.
TEST_F(PrecontoTest, Dpt282WritesTheN2LinesThenItsClosingPartAndClosesThePort) {
    struct {
        const char* what;
        std::string job;
        std::string bytes;
    } const cases[] = {
        {"two printable lines", "N21:Coperto 2,00\r\nTotale\r\nN21:Totale 12,50\r\n",
         "Coperto 2,00\r\nTotale 12,50\r\n" + kClosing},
        {"a colon in the third place is no separator", "N2:A\r\nN2\r\nN2xx:a:b\r\nn2x:c\r\n",
         "N2:A\r\nN2\r\na:b\r\n" + kClosing},
        {"no N2 line", "Totale\r\n", kClosing},
        {"an empty job", "", kClosing},
        {"bytes as they are, NUL included", std::string("N2x:\xA7\0\x80\rN2x:e", 13),
         std::string("\xA7\0\x80\r\ne\r\n", 8) + kClosing},
    };
    w.setCourtesy("DPT-282", "4");
    // Differs from the value the world starts with, so the check on the settings shows that they
    // are read from the configuration.
    w.cfgPreconto().Cort_Sett = "19200,N,8,1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.courtesy.received.clear();
        w.courtesy.events.clear();
        w.print(c.job);
        EXPECT_EQ(w.courtesy.received, c.bytes);
        // Exactly one open and one close for each job: the port is not held between pre-bills.
        EXPECT_EQ(w.courtesy.events, (std::vector<std::string>{"open", "close"}));
        EXPECT_EQ(w.courtesy.portNumber(), 4);
        EXPECT_EQ(w.courtesy.settings(), "19200,N,8,1");
        EXPECT_EQ(w.courtesy.outputBufferSize, 1024);
        EXPECT_EQ(w.courtesy.inputBufferSize, 2048);
        EXPECT_EQ(w.courtesy.handshaking, platform::Handshaking::None);
        EXPECT_EQ(w.courtesy.inputMode, platform::InputMode::Text);
    }
    EXPECT_TRUE(w.printer.transcript.empty());
}

// A long pre-bill on a slow line goes in pieces of a twentieth of a second of line time, the
// routine giving the other devices their turn while the line takes each: the same bytes, in the
// same order.
TEST_F(PrecontoTest, Dpt282SendsALongPreBillInPiecesWithATurnForTheOthersBetween) {
    // The expected bytes are built beside the job, so every run is compared with the whole text
    // and not just its length.
    std::string job, bytes;
    for (int line = 1; line <= 30; ++line) {
        const std::string text = "Riga " + std::to_string(line) + " ......................... 1,00";
        job += "N21:" + text + "\r\n";
        bytes += text + "\r\n";
    }
    bytes += kClosing;
    w.setCourtesy("DPT-282", "4");
    // With 1 here the routine gives up its turn once for each piece; with 0, as at the end, the
    // line is free at once.
    w.courtesy.looksOnItsWay = 1;
    // With start and stop bit a byte takes ten bits, so 9600 baud carries 960 bytes a second and
    // 48 in a twentieth. 19200 gives 96. 1200 would give 6, but a piece is never expected below
    // 16.
    for (const auto& [settings, piece] : {std::pair{"9600,N,8,1", 48u}, std::pair{"19200,N,8,1", 96u},
                                          std::pair{"1200,N,8,1", 16u}}) {
        SCOPED_TRACE(settings);
        w.cfgPreconto().Cort_Sett = settings;
        w.courtesy.received.clear();
        std::vector<std::size_t> pieces;
        // Records the running total after each write, not the size of the piece. It refers to a
        // vector of this round, so it has to be replaced or cleared before that vector is gone and
        // another write comes.
        w.courtesy.onWrite = [&] { pieces.push_back(w.courtesy.received.size()); };
        const std::string path = w.job(job);
        // Stepped by hand in place of runToEnd, so that the turns can be counted.
        core::Suspension turn;
        core::Task<> print = w.preconto.LanciaFileCort(path);
        print.start(turn);
        std::size_t turns = 0;
        // The handle is taken out before the routine resumes, because the routine stores its next
        // one in the same place. Clearing it afterwards would wipe that one out.
        for (; !print.done(); ++turns) std::exchange(turn.resume, {}).resume();
        EXPECT_EQ(w.courtesy.received, bytes);
        // Rounded up for a shorter last piece: 100 bytes in pieces of 48 make (100 + 47) / 48 = 3,
        // with running totals of 48, 96 and 100.
        EXPECT_EQ(pieces.size(), (bytes.size() + piece - 1) / piece);
        // Each piece in a turn of its own: the lane waits while the line takes it, the last
        // turn sees the last one taken.
        EXPECT_EQ(turns, pieces.size() + 1);
        for (std::size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(pieces[i], std::min(bytes.size(), (i + 1) * piece));
        EXPECT_EQ(w.courtesy.events.back(), "close");
    }
    w.courtesy.onWrite = nullptr;
    w.courtesy.looksOnItsWay = 0;
}

// A save between two pieces that gives the courtesy printer another port: the pre-bill goes on
// on the port it began on; and a test print meanwhile does not put its bytes between them.
TEST_F(PrecontoTest, Dpt282KeepsItsPortThroughASaveAndATestPrintBetweenItsPieces) {
    // Ten lines come to far more than the 48 bytes of one piece, so the job is still under way
    // when the save and the test print arrive.
    std::string job;
    for (int line = 1; line <= 10; ++line) job += "N21:Riga " + std::to_string(line) + " ......................... 1,00\r\n";
    w.setCourtesy("DPT-282", "4");
    w.cfgPreconto().Cort_Sett = "9600,N,8,1";
    w.courtesy.looksOnItsWay = 1;
    core::Suspension turn;
    core::Task<> print = w.preconto.LanciaFileCort(w.job(job));
    print.start(turn);
    std::exchange(turn.resume, {}).resume();
    ASSERT_FALSE(print.done());
    const std::size_t first = w.courtesy.received.size();
    w.app.stampaDiProva(courtesy::kDispositivoPreconto);
    // The test print is refused with a message that names the port in use, and adds no byte to the
    // line.
    EXPECT_EQ(w.courtesy.received.size(), first);
    EXPECT_EQ(w.shownTexts(), (std::vector<std::string>{"Errore: Porta COM4 in uso per un preconto"}));
    w.courtesy.setPortNumber(7);  // what a save applies to the port
    w.courtesy.close();
    while (!print.done()) std::exchange(turn.resume, {}).resume();
    w.courtesy.looksOnItsWay = 0;
    // The port is back on 4 although the save had set 7 and closed it, and the closing part still
    // arrived as the last bytes.
    EXPECT_EQ(w.courtesy.portNumber(), 4);
    EXPECT_EQ(w.courtesy.received.substr(w.courtesy.received.size() - kClosing.size()), kClosing);
}

// A port found open is used as it is, with no second open, but it is closed afterwards all the
// same. The events are cleared first so that the test's own open does not count.
TEST_F(PrecontoTest, Dpt282ClosesAPortThatWasOpenBeforeTheJob) {
    w.setCourtesy("DPT-282", "4");
    w.courtesy.setPortNumber(4);
    ASSERT_TRUE(w.courtesy.open());
    w.courtesy.events.clear();
    w.print("N2x:A\r\n");
    EXPECT_EQ(w.courtesy.received, "A\r\n" + kClosing);
    EXPECT_EQ(w.courtesy.events, (std::vector<std::string>{"close"}));
    EXPECT_FALSE(w.courtesy.isOpen());
}

// A port that is no number names no line: the pre-bill goes nowhere, rather than to the port
// the courtesy printer had (another device's, COM1 at first).
TEST_F(PrecontoTest, Dpt282WithAPortNameSendsNothingToThePortItHad) {
    // A number other than the first port, so that both a change and a fallback to COM1 would show.
    w.courtesy.setPortNumber(6);
    w.setCourtesy("DPT-282", "Ne01");
    w.print("N2x:A\r\n");
    EXPECT_EQ(w.courtesy.portNumber(), 6);
    EXPECT_TRUE(w.courtesy.received.empty());
    EXPECT_FALSE(w.courtesy.isOpen());
}

// The lost job is not kept for later: once the port opens again, only B and one closing part
// arrive. Nothing tells the user.
TEST_F(PrecontoTest, Dpt282OnAPortThatDoesNotOpenLosesTheJobSilently) {
    w.setCourtesy("DPT-282", "4");
    w.courtesy.canOpen = false;
    w.print("N2x:A\r\n");
    w.courtesy.canOpen = true;
    w.print("N2x:B\r\n");
    EXPECT_EQ(w.courtesy.received, "B\r\n" + kClosing);
    EXPECT_TRUE(w.messages.shown.empty());
}

// An unreadable file sends not even the closing part, unlike an empty one. The port is opened
// beforehand to show that this path closes it too.
TEST_F(PrecontoTest, Dpt282JobThatCannotBeReadSendsNothingAndLeavesThePortClosed) {
    w.setCourtesy("DPT-282", "4");
    ASSERT_TRUE(w.courtesy.open());
    testing::runToEnd(w.clock, w.preconto.LanciaFileCort(w.folder / "CortIN\\missing.txt"));
    EXPECT_TRUE(w.courtesy.received.empty());
    EXPECT_FALSE(w.courtesy.isOpen());
}

// A pre-bill that prints on a system printer names the printer it went to; one whose port has no
// printer still prints on the current printer, as ever, and says so: it is no success.
TEST_F(PrecontoTest, EachPreBillNamesThePrinterItWentTo) {
    struct Case {
        const char* type;
        const char* port;
        const char* job;
        core::Risultato expected;
        // The type comes first, then the port if no printer was found on it, then the printer
        // used. DPT-282 writes to a serial line and so names no printer.
        const char* detail;
    } const cases[] = {
        {"OLIVETTI PRT100 NonFiscale", "3", "A\r\n", core::Risultato::Stampato, "OLIVETTI PRT100 NonFiscale, su OLIVETTI PRT100"},
        {"OLIVETTI PRT100 NonFiscale", "9", "A\r\n", core::Risultato::StampatoAltrove,
         "OLIVETTI PRT100 NonFiscale, stampante sulla porta COM9: non trovata, su Ufficio"},
        {"UNIPOS TARVENIX", "9", "N:SCO:TXT:A\r\n", core::Risultato::StampatoAltrove,
         "UNIPOS TARVENIX, stampante sulla porta COM9: non trovata, su Ufficio"},
        {"SAMSUNG", "2", "A\r\n#1\r\n", core::Risultato::Stampato, "SAMSUNG, su SAMSUNG SRP-350"},
        {"SAMSUNG", "9", "A\r\n#1\r\n", core::Risultato::NonStampato, "SAMSUNG, stampante sulla porta COM9: non trovata"},
        {"DPT-282", "4", "N2x:A\r\n", core::Risultato::Stampato, "DPT-282"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " on " + c.port);
        std::vector<core::Lavoro> reports;
        w.context.diario.ascolta([&](const core::Lavoro& lavoro) { reports.push_back(lavoro); });
        w.setCourtesy(c.type, c.port);
        w.installed({{"Ufficio", "LPT1:"}, {"OLIVETTI PRT100", "COM3:"}, {"SAMSUNG SRP-350", "COM2:"}});
        // The fallback printer for port 9. It is set for each row because the row before may have
        // selected another.
        w.printer.current = "Ufficio";
        w.print(c.job);
        // A job is reported once, also when it went to another printer than the one asked for.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].risultato, c.expected);
        EXPECT_EQ(reports[0].dettaglio, c.detail);
    }
}

// What the job history is told of each pre-bill: printed only when the printer or the line took
// all of it; a pre-bill the printer refused is never reported as printed.
TEST_F(PrecontoTest, EachPreBillIsReportedPrintedOnlyWhenItPrinted) {
    // Covers each way a pre-bill can fail to come out: refused by the spooler, no printer, a
    // removed printer, a line that does not open and a port without a number.
    struct Case {
        const char* what;
        const char* type;
        const char* port;
        const char* job;
        bool refuseJob;
        bool removedPrinter, lineOpens;
        core::Risultato expected;
    } const cases[] = {
        {"OLIVETTI printed", "OLIVETTI PRT100 NonFiscale", "3", "A\r\n", false, false, true, core::Risultato::Stampato},
        {"OLIVETTI, nothing on its port, on the current printer", "OLIVETTI PRT100 NonFiscale", "9", "A\r\n", false,
         false, true, core::Risultato::StampatoAltrove},
        {"OLIVETTI, nothing on its port, current printer removed", "OLIVETTI PRT100 NonFiscale", "9", "A\r\n", false, true,
         true, core::Risultato::NonStampato},
        {"OLIVETTI, job refused by the spooler", "OLIVETTI PRT100 NonFiscale", "3", "A\r\n", true, false, true,
         core::Risultato::NonStampato},
        {"UNIPOS printed", "UNIPOS TARVENIX", "3", "N:SCO:TXT:A\r\n", false, false, true, core::Risultato::Stampato},
        {"UNIPOS, job refused by the spooler", "UNIPOS TARVENIX", "3", "N:SCO:TXT:A\r\n", true, false, true,
         core::Risultato::NonStampato},
        {"SAMSUNG printed", "SAMSUNG", "2", "A\r\n#1\r\n", false, false, true, core::Risultato::Stampato},
        {"SAMSUNG, job refused by the spooler", "SAMSUNG", "2", "A\r\n#1\r\n", true, false, true,
         core::Risultato::NonStampato},
        {"SAMSUNG, no printer on its port", "SAMSUNG", "9", "A\r\n#1\r\n", false, false, true, core::Risultato::NonStampato},
        {"DPT-282 sent", "DPT-282", "4", "N2x:A\r\n", false, false, true, core::Risultato::Stampato},
        {"DPT-282, line does not open", "DPT-282", "4", "N2x:A\r\n", false, false, false, core::Risultato::NonStampato},
        {"DPT-282, no port number", "DPT-282", "Ne01", "N2x:A\r\n", false, false, true, core::Risultato::NonStampato},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<core::Risultato> reports;
        w.context.diario.ascolta([&](const core::Lavoro& lavoro) { reports.push_back(lavoro.risultato); });
        w.setCourtesy(c.type, c.port);
        // Holds the number of the job to refuse, counted from the first one handed over: after
        // three jobs, 4 refuses the next. 0 refuses none.
        w.printer.refuseJob = c.refuseJob ? w.printer.jobsHandedOver() + 1 : 0;
        // Removed by hand while it was the current printer, as the last one printed on.
        w.printer.current = "OLIVETTI PRT100";
        w.printer.refuseRemovedPrinter = c.removedPrinter;
        // The list is emptied while the current printer keeps its name, so the fallback leads to a
        // printer that no longer exists.
        if (c.removedPrinter) w.installed({});
        w.courtesy.canOpen = c.lineOpens;
        w.print(c.job);
        // Comparing the whole list also fails on a second report or on none.
        EXPECT_EQ(reports, std::vector<core::Risultato>{c.expected});
        // Puts the printers back for the next row, since the removed-printer row leaves none
        // installed.
        w.installed({{"OLIVETTI PRT100", "COM3:"}, {"SAMSUNG SRP-350", "COM2:"}});
    }
}

}  // namespace
}  // namespace pontix::testing

// The "SAMSUNG" pre-bill through the recording printer: each case a job file and the transcript
// the printer on the courtesy port receives, in the layout its device name picks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "courtesy/CourtesyWorld.h"
#include "support/ProgramLoop.h"

namespace pontix::testing {
namespace {

using Transcript = std::vector<std::string>;

// The digits in the name decide the layout: 500, 350 or 103.
const std::string k500 = "SAMSUNG SRP-500";
const std::string k350 = "SAMSUNG SRP-350plus";
const std::string k103 = "BIXOLON SRP-E103";

// Layout 500 sends this ahead of the first line of a job, whatever that line holds, and after the
// logo if there is one.
const Transcript kStart500 = {"size 9", "font FontControl", "print w"};
const Transcript kEnd500 = {"size 9", "font FontControl", "print P", "end job"};
// Two blank lines go out before the closing P, which layout 500 does without.
const Transcript kEnd350 = {"size 9.5", "font FontControl", "print  ", "print  ", "print P", "end job"};
// The font is a parameter because layout 103 closes in whatever font the fields have set last. A
// job that never set one closes with the four blanks and no font step, so those cases spell out
// their end instead of calling this.
Transcript end103(const std::string& font) {
    return {"font " + font, "print  ", "print  ", "print  ", "print  ", "end job"};
}
// The same steps in layouts 350 and 103: two control letters first, then the digits as text in the
// bar code font. This holds where the printer has that font; otherwise the symbol is drawn.
Transcript barCode(const std::string& text) {
    return {"size 8.5", "font FontControl", "print r", "print x", "size 18", "font JAN13(EAN)", "print " + text};
}
// Replaces the pre-bill when the job file cannot be read, and on layouts 350 and 103 also when the
// logo fails. It ends its own job, so nothing stays open behind it.
const Transcript kErrorPage = {"size 9", "font FontA12cpi", "bold on",
                               "print ERRORE: file scontrino mancante o errato!", "bold off", "end job"};
// A text line of layout 500 with font, size, colour and bold as given.
Transcript line500(const std::string& text, const std::string& font, const std::string& size,
                   bool red = false, bool bold = false) {
    // An empty font or size means no such step is expected, which is the state before a field has
    // set it. The colour and the final "bold off" are expected for every line.
    Transcript t;
    if (!font.empty()) t.push_back("font " + font);
    if (!size.empty()) t.push_back("size " + size);
    t.push_back(red ? "colour 255,0,0" : "colour 0,0,0");
    if (bold) t.push_back("bold on");
    t.push_back("print " + text);
    t.push_back("bold off");
    return t;
}

class PrecontoSamsungTest : public ::testing::Test {
protected:
    PrecontoSamsungTest() {
        w.setCourtesy("SAMSUNG", "2");
        w.installed({{"Generic / Text Only", "LPT1:"}, {k500, "COM2:"}});
    }
    void on(const std::string& device) { w.installed({{device, "COM2:"}}); }
    // Clears the transcript but neither jobsEnded nor a job left open, so a test that counts jobs
    // over several calls can rely on both.
    Transcript printed(const std::string& device, const std::string& job) {
        on(device);
        w.printer.transcript.clear();
        w.print(job);
        return w.printer.transcript;
    }
    std::string logo() { return w.cfg().GestaroFolder + "\\LogoCassa.bmp"; }

    CourtesyWorld w;
};

struct Case {
    const char* what;
    // A reference, yet one row passes a plain literal: the brace initialisation keeps that
    // temporary string alive as long as the array. A constructor taking the name would leave the
    // reference dangling.
    const std::string& device;
    std::string job;
    Transcript expected;  // after the printer is selected
};

// A line reads text#end#size code#font code#bold#colour, and fields left out keep their last
// value. So "Totale#0#8#1#1#R" on layout 500 does not end the job, takes FontB17cpi at 9 points
// through size code 8, and is bold and red. A line whose end value closes the job sends the
// closing part and not its own text.
const Case kLayoutCases[] = {
    // Layout 500.
    {"500: size code 8 turns the font code into FontB17cpi, R is red, bold 1 is bold", k500,
     "Totale#0#8#1#1#R\r\n#1\r\n",
     kStart500 + line500("Totale", "FontB17cpi", "9", true, true) + kEnd500},
    {"500: before any field line nothing is set but the colour", k500, "Coperto\r\n",
     kStart500 + line500("Coperto", "", "")},
    {"500: an empty text field prints a", k500, "#0\r\n", kStart500 + line500("a", "", "")},
    {"500: colour r is black", k500, "X#0#9#0#0#r\r\n", kStart500 + line500("X", "FontA15cpi", "9")},
    {"500: size code 08 is not 8, font code 1 is large", k500, "X#0#08#1\r\nY#0#8#1\r\n",
     kStart500 + line500("X", "FontA15cpi", "18") + line500("Y", "FontB17cpi", "9")},
    {"500: size code 18, then an empty font code", k500, "X#0#18\r\nY#0#18##\r\n",
     kStart500 + line500("X", "", "18") + line500("Y", "FontA15cpi", "9")},
    {"500: font code 13 is normal text", k500, "4006381333931#0#9#13\r\n",
     kStart500 + line500("4006381333931", "FontA15cpi", "9")},
    {"500: three fields keep the font and take the size", k500, "A#0#0#1\r\nB#0#8\r\n",
     kStart500 + line500("A", "FontA15cpi", "18") + line500("B", "FontA15cpi", "8")},
    {"500: any end number but 0 ends, bold and end that are no number are kept", k500,
     "A#0#9#0#1\r\nB#x#9#0#y\r\nC#-2\r\nD#z\r\n",
     kStart500 + line500("A", "FontA15cpi", "9", false, true) + line500("B", "FontA15cpi", "9", false, true) +
         kEnd500 + kEnd500},
    {"500: font code that is no number", k500, "A#0#9#uno\r\n", kStart500 + line500("A", "FontA15cpi", "9")},
    {"500: only hashes are empty fields", k500, "#\r\n######\r\n",
     kStart500 + line500("a", "", "") + line500("a", "FontA15cpi", "9")},
    {"a name with 500 and 350 is layout 500", "SRP-350/500", "A\r\n", kStart500 + line500("A", "", "")},

    // Layout 350.
    {"350: starts in FontA1x1 at 10 points", k350, "Coperto   2,00\r\n#1\r\n",
     Transcript{"font FontA1x1", "size 10", "print Coperto   2,00"} + kEnd350},
    {"350: any size code but 8 is 14 points, 08 is 8, empty and no number are 10", k350,
     "A#0#12\r\nB#0#08\r\nC#0#\r\nD#0#14\r\nE#0#otto\r\n",
     Transcript{"font FontA1x1", "size 14", "print A", "font FontA1x1", "size 10", "print B",
                "font FontA1x1", "size 10", "print C", "font FontA1x1", "size 14", "print D",
                "font FontA1x1", "size 10", "print E"}},
    {"350: font code 13 prints the bar code, 0 goes back", k350,
     "4006381333931#0#8#13\r\nGrazie#0#8#0\r\n",
     barCode("4006381333931") + Transcript{"font FontA1x1", "size 10", "print Grazie"}},
    {"350: another font code keeps the font", k350, "4006381333931#0#8#13\r\n400638133393#0#8#7\r\n",
     barCode("4006381333931") + barCode("400638133393")},
    {"350: only end 1 ends, an empty text prints empty", k350, "#2\r\n#1\r\n",
     Transcript{"font FontA1x1", "size 10", "print "} + kEnd350},

    // Layout 103.
    {"103: nothing set before the first field line", k103, "Riga\r\n", {"print Riga"}},
    {"103: font code 1 is FontB1x2 at 14, with size code 8 FontB1x1 at 7, which stays", k103,
     "Big#0#12#1\r\nSmall#0#8#1\r\nNext#0#12\r\n#1\r\n",
     Transcript{"font FontB1x2", "size 14", "print Big", "font FontB1x1", "size 7", "print Small",
                "font FontB1x1", "size 14", "print Next"} +
         end103("FontB1x1")},
    {"103: an empty size code is small text", k103, "A#0##0\r\n",
     {"font FontB1x1", "size 7", "print A"}},
    {"103: font code 13 prints the bar code", k103, "400638133393#0#12#13\r\n", barCode("400638133393")},

    // What every layout shares.
    {"an empty line repeats the line before it", k350, "A#0\r\n\r\n#1\r\n\r\n",
     Transcript{"font FontA1x1", "size 10", "print A", "font FontA1x1", "size 10", "print A"} + kEnd350 +
         kEnd350},
    {"an empty first line repeats the start", k103, "\r\n#1\r\n", Transcript{"print "} + Transcript{
         "print  ", "print  ", "print  ", "print  ", "end job"}},
    {"lines end at CR LF or a lone CR, a lone LF is part of the line", k103, "A\rB\nC\r\n",
     {"print A", "print B\nC"}},
    {"a job without an end line leaves its lines in the open job", k103, "A\r\nB", {"print A", "print B"}},
    {"binary bytes and NUL are printed as they are", k103, std::string("\x01\xff\0z#0#12\r\n", 10),
     {"size 14", std::string("print \x01\xff\0z", 10)}},
    {"a last hash opens no field", k500, "X#0#18#\r\n", kStart500 + line500("X", "", "18")},
    {"the end value carries over: after an end line a text-only line ends again", k103, "#1\r\nA\r\n",
     Transcript{"print  ", "print  ", "print  ", "print  ", "end job"} +
         Transcript{"print  ", "print  ", "print  ", "print  ", "end job"}},
};

// All rows run on one fixture, so each also shows that the job before it, even one left without an
// end line, does not change the font, size or end value of the next.
TEST_F(PrecontoSamsungTest, EachLayoutFollowsItsFieldRulesAndLineActions) {
    for (const Case& c : kLayoutCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(printed(c.device, c.job), Transcript{"select " + c.device} + c.expected);
    }
    // Odd fields, missing end lines and binary bytes are all accepted without a message to the
    // user.
    EXPECT_TRUE(w.messages.shown.empty());
}

// The first job leaves FontB1x2 at 14 points. If that survived, a font and a size step would stand
// before "print B".
TEST_F(PrecontoSamsungTest, FieldValuesDoNotCarryOverToTheNextJob) {
    printed(k103, "A#0#12#1\r\n");
    EXPECT_EQ(printed(k103, "B\r\n"), (Transcript{"select " + k103, "print B"}));
}

// B follows the end line, so it waits in an open job. The count then goes from 1 to 2 and not to
// 3, because the next job's end line closes B and C together.
TEST_F(PrecontoSamsungTest, LinesAfterTheLastEndLineGoOutWithTheNextJob) {
    printed(k350, "A#0\r\n#1\r\nB#0\r\n");
    EXPECT_EQ(w.printer.jobsEnded, 1);
    printed(k350, "C\r\n#1\r\n");
    EXPECT_EQ(w.printer.jobsEnded, 2) << "B and C came out together";
}

TEST_F(PrecontoSamsungTest, TheLogoIsAPrintJobOfItsOwnAheadOfThePreBill) {
    w.cfgPreconto().Cort_Logo = true;
    // Lets the recording printer look the bitmap up among the test's own files, so that a missing
    // or wrong file can be refused.
    w.printer.bitmapFiles = &w.folder.files();
    // The explicit length keeps the NUL at the end, which a plain literal would lose.
    w.folder.write("Tarvenix\\LogoCassa.bmp", std::string("BM\x36\x00", 4));
    const Transcript logoJob = {"position 0,0", "bitmap " + logo(), "end job"};
    struct {
        const std::string& device;
        Transcript expected;
    } const cases[] = {
        {k500, logoJob + kStart500 + line500("A", "", "") + kEnd500},
        {k350, logoJob + Transcript{"font FontA1x1", "size 10", "print A"} + kEnd350},
        {k103, logoJob + Transcript{"print A"} + end103("FontB1x1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        w.printer.jobsEnded = 0;
        // The end line carries size code 8 and font code 0. On layout 103 that sets FontB1x1 just
        // before the closing part, hence the font step there although "A" was printed without one.
        EXPECT_EQ(printed(c.device, "A\r\n#1#8#0\r\n"), Transcript{"select " + c.device} + c.expected);
        // One job for the logo and one for the pre-bill; the count is reset for each device.
        EXPECT_EQ(w.printer.jobsEnded, 2);
    }
}

// Layout 500 closes the empty logo job and prints the pre-bill all the same. The other two print
// the error page in its place, and no line of the job reaches the paper.
TEST_F(PrecontoSamsungTest, AMissingOrCorruptLogoStopsThePreBillExceptOnLayout500) {
    w.cfgPreconto().Cort_Logo = true;
    w.printer.bitmapFiles = &w.folder.files();
    const Transcript refused = {"position 0,0", "bitmap refused " + logo()};
    // Missing has to come first: the corrupt file is written in the second round and stays in the
    // folder from then on.
    for (const bool corrupt : {false, true}) {
        SCOPED_TRACE(corrupt ? "corrupt" : "missing");
        if (corrupt) w.folder.write("Tarvenix\\LogoCassa.bmp", "GIF89a");
        EXPECT_EQ(printed(k500, "A\r\n#1\r\n"),
                  Transcript{"select " + k500} + refused + Transcript{"end job"} + kStart500 +
                      line500("A", "", "") + kEnd500);
        EXPECT_EQ(printed(k350, "A\r\n#1\r\n"), Transcript{"select " + k350} + refused + kErrorPage);
        EXPECT_EQ(printed(k103, "A\r\n#1\r\n"), Transcript{"select " + k103} + refused + kErrorPage);
    }
}

TEST_F(PrecontoSamsungTest, AJobThatCannotBeReadPrintsTheErrorPageOnTheCourtesyPrinter) {
    on(k350);
    // Called directly, since print would create the file and afterwards expect to delete it.
    testing::runToEnd(w.clock, w.preconto.LanciaFileCort(w.folder / "CortIN\\missing.txt"));
    EXPECT_EQ(w.printer.transcript, Transcript{"select " + k350} + kErrorPage);
    // The error page goes to the printer on the courtesy port, which then stays the current one.
    EXPECT_EQ(w.printer.current, k350);
}

// The port is matched in its strict form and with case: "02" becomes "COM02:", which is not
// "COM2:". Unlike the plain-text types, this one does not fall back on the current printer.
TEST_F(PrecontoSamsungTest, WithoutAPrinterOnThePortEachJobIsLostWithAMessage) {
    struct {
        const char* what;
        const char* port;
        std::vector<platform::InstalledPrinter> printers;
    } const cases[] = {
        {"02 is not 2", "02", {{k350, "COM2:"}}},
        {"the port is compared with case", "2", {{k350, "com2:"}}},
        {"no printer at all", "2", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.setCourtesy("SAMSUNG", c.port);
        w.installed(c.printers);
        w.messages.shown.clear();
        w.print("A\r\n#1\r\n");
        // A second job shows that the printer is looked for again and the message repeated for
        // every job.
        w.print("B\r\n#1\r\n");
        EXPECT_TRUE(w.printer.transcript.empty());
        EXPECT_EQ(w.shownTexts(), (std::vector<std::string>{"Stampante NON trovata", "Stampante NON trovata"}));
        EXPECT_EQ(w.printer.current, "Predefinita");
    }
}

// Two printers share COM2, and the order of the installed list decides between them.
TEST_F(PrecontoSamsungTest, TheFirstPrinterOnThePortIsUsed) {
    w.installed({{"Fax", "COM1:"}, {k103, "COM2:"}, {k500, "COM2:"}});
    w.print("A\r\n");
    EXPECT_EQ(w.printer.transcript, (Transcript{"select " + k103, "print A"}));
}

// Without the font, 13 digits are drawn as they stand, even with a wrong last digit. Twelve digits
// get their check digit: for 400638133393 the odd places add up to 20 and the even ones to 23, so
// 20 + 3 x 23 = 89 and 1 is missing to 90. Anything else, such as 11 digits or a table name, is
// printed as text.
TEST_F(PrecontoSamsungTest, APrinterWithoutTheBarCodeFontGetsTheSymbolDrawn) {
    w.printer.offersEveryFont = false;
    w.printer.fonts = {"FontControl", "FontA1x1"};
    const Transcript before = {"size 8.5", "font FontControl", "print r", "print x", "size 18",
                               "font refused JAN13(EAN)"};
    struct {
        const char* text;
        const char* drawn;
    } const cases[] = {
        {"4006381333931", "ean13 4006381333931"},
        {"400638133393", "ean13 4006381333931"},
        {"4006381333930", "ean13 4006381333930"},
        {"40063813339", "print 40063813339"},
        {"Tavolo 12", "print Tavolo 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(printed(k350, std::string(c.text) + "#0#8#13\r\n"),
                  Transcript{"select " + k350} + before + Transcript{c.drawn});
    }
}

TEST_F(PrecontoSamsungTest, ATenMegabyteLineIsPrintedWhole) {
    const std::string text(10'000'000, 'x');  // NOLINT(bugprone-string-constructor): ten megabytes is the case
    const Transcript t = printed(k103, text + "#0#12\r\n#1\r\n");
    // Select, size, the text, four blanks and the job end make eight steps. No font step comes in,
    // because the line has three fields and sets none. The check also guards the index below.
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[2], "print " + text);
}

}  // namespace
}  // namespace pontix::testing

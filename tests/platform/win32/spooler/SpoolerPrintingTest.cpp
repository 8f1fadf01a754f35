// The printing service against a real spooler: Wine's winspool and PostScript driver feeding a
// private CUPS with a cups-pdf queue; what came out is read back from the PDFs.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <sstream>

#include "SpoolerTestBed.h"
#include "platform/win32/Win32Printing.h"
#include "support/TestFolder.h"

namespace pontix::testing {
namespace {

using platform::win32::Win32Printing;

// One word of a PDF page as pdftotext -bbox places it, in points from the top left.
struct WordBox {
    // Top is measured downward, so bottom exceeds top and the height comes out positive.
    double left = 0, top = 0, right = 0, bottom = 0;
    double height() const { return bottom - top; }
};

// Finds the first box whose text is exactly this word, so a word looked up here should occur once
// in its document. The word goes into the pattern unescaped and must hold no regex characters. A
// word that was not printed gives nullopt, which callers check before using the box.
std::optional<WordBox> boxOf(const std::string& boxes, const std::string& word) {
    // The four groups come in the order of WordBox's fields: left, top, right, bottom.
    const std::regex pattern("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">" +
                             word + "</word>");
    std::smatch found;
    if (!std::regex_search(boxes, found, pattern)) return std::nullopt;
    return WordBox{std::stod(found[1]), std::stod(found[2]), std::stod(found[3]), std::stod(found[4])};
}

// Splitting at white space drops the padding, line ends and page breaks of the -layout text.
// Comparing the result checks the words and their order, not where they stand.
std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Each test prints into the queue under a document name of its own, so it finds its PDFs.
class SpoolerPrinting : public ::testing::Test {
protected:
    // The skip returns from SetUp before the service is built, and the test body then does not
    // run, so tests may use printer without checking that it is set.
    void SetUp() override {
        REQUIRE_SPOOLER();
        printer.emplace(documentName);
        ASSERT_TRUE(printer->select(SpoolerTestBed::queue()));
    }

    // Files are looked up by the start of their name, so test names must differ within the 40
    // characters kept. After a timeout fewer than count may come back, hence the size checks in
    // the tests.
    std::vector<PrintedPdf> pdfs(std::size_t count) { return SpoolerTestBed::waitForPdfs(documentName, count); }
    // ASSERT macros only work in functions returning void, so a wrong count is recorded with
    // ADD_FAILURE. The empty PrintedPdf returned then lets the caller's own checks fail without
    // touching a missing element.
    PrintedPdf onlyPdf() {
        std::vector<PrintedPdf> found = pdfs(1);
        if (found.size() != 1) {
            ADD_FAILURE() << found.size() << " PDFs for " << documentName;
            return {};
        }
        return found.front();
    }

    // cups-pdf cuts a name at some 60 characters.
    const std::string documentName =
        "Px" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).substr(0, 40);
    // Optional because the service may be built only after the spooler check. It lives until the
    // fixture goes, longer than the printers a test installs in its body.
    std::optional<Win32Printing> printer;
};

TEST_F(SpoolerPrinting, TheDefaultPrinterIsCurrentAtStartAndAnUnknownNameLeavesItCurrent) {
    Win32Printing fresh(documentName);
    EXPECT_EQ(fresh.currentDeviceName(), SpoolerTestBed::queue());
    EXPECT_FALSE(fresh.select("Nessuna stampante"));
    // One trailing space makes it another name: the whole name has to match, not just its
    // beginning.
    EXPECT_FALSE(fresh.select(SpoolerTestBed::queue() + " "));
    EXPECT_EQ(fresh.currentDeviceName(), SpoolerTestBed::queue());

    bool listed = false;
    // The loop checks name and port on the same entry, so two printers that each match by half do
    // not count.
    for (const auto& installed : fresh.installedPrinters())
        listed = listed || (installed.DeviceName == SpoolerTestBed::queue() &&
                            installed.Port == "CUPS:" + SpoolerTestBed::queue());
    EXPECT_TRUE(listed);
}

TEST_F(SpoolerPrinting, ATextStartsAtThePositionAndEveryCrLfInsideStartsALineAtTheLeftEdge) {
    printer->setFontName("Liberation Mono");
    printer->setFontSize(12);
    printer->setPosition(2880, 1440);  // two inches in, one down
    // The position applies to the first line only: the CrLf takes the second back to the left
    // edge, and printLine ends its text with a line advance too, so the next call starts below it.
    ASSERT_TRUE(printer->printLine("Rientro\r\nSinistra"));
    ASSERT_TRUE(printer->printLine("Dopo"));
    ASSERT_TRUE(printer->endJob());

    const PrintedPdf pdf = onlyPdf();
    EXPECT_EQ(wordsOf(pdf.text), (std::vector<std::string>{"Rientro", "Sinistra", "Dopo"}));
    const auto first = boxOf(pdf.boxes, "Rientro"), second = boxOf(pdf.boxes, "Sinistra"),
               third = boxOf(pdf.boxes, "Dopo");
    ASSERT_TRUE(first && second && third) << pdf.boxes;
    // Comparing two left edges cancels whatever margin the printer puts before position 0.
    EXPECT_NEAR(first->left - second->left, 144, 2);  // 2880 twips are 144 points
    EXPECT_NEAR(second->left, third->left, 0.5);
    // One line's height apart each, the height of a 12 point font.
    const double advance = second->top - first->top;
    // The bounds are loose because line height depends on the font's metrics. They still rule out
    // lines printed over each other and a doubled advance.
    EXPECT_GT(advance, 11);
    EXPECT_LT(advance, 16);
    EXPECT_NEAR(third->top - second->top, advance, 0.5);
}

TEST_F(SpoolerPrinting, LinesThatDoNotFitOnThePageGoOnANewPage) {
    printer->setFontName("Liberation Mono");
    printer->setFontSize(12);
    std::string rest;
    // The first 60 lines go out one call each, the other 80 in a single text, so page breaks are
    // met both between calls and within one.
    for (int line = 1; line <= 60; ++line) ASSERT_TRUE(printer->printLine("Riga" + std::to_string(line)));
    // The separator goes before every line but the 61st, so the text neither starts nor ends with
    // an empty line.
    for (int line = 61; line <= 140; ++line) rest += (line > 61 ? "\r\n" : "") + ("Riga" + std::to_string(line));
    ASSERT_TRUE(printer->printLine(rest));  // the break also falls inside one text
    ASSERT_TRUE(printer->endJob());

    const PrintedPdf pdf = onlyPdf();
    // With about 60 lines a page, 140 lines fill two pages and leave some 20 for the third.
    EXPECT_EQ(pdf.pages, 3);  // an A4 page holds some 60 lines of 12 points
    std::vector<std::string> expected;
    for (int line = 1; line <= 140; ++line) expected.push_back("Riga" + std::to_string(line));
    // The full sequence shows that no line is lost, repeated or moved at a page break.
    EXPECT_EQ(wordsOf(pdf.text), expected);
}

TEST_F(SpoolerPrinting, EachEndedJobIsOneDocumentAndEndingNothingSendsNothing) {
    // Ending without an open job counts as success. It is tried before the first job and after the
    // first two, where a stray empty document could arise.
    EXPECT_TRUE(printer->endJob());
    ASSERT_TRUE(printer->printLine("Primo"));
    ASSERT_TRUE(printer->endJob());
    EXPECT_TRUE(printer->endJob());
    ASSERT_TRUE(printer->printLine("Secondo"));
    ASSERT_TRUE(printer->endJob());
    EXPECT_TRUE(printer->endJob());
    ASSERT_TRUE(printer->printLine("Terzo"));
    ASSERT_TRUE(printer->endJob());

    // The queue keeps the order: once the third is there, an empty one would have come before.
    const std::vector<PrintedPdf> found = pdfs(3);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(wordsOf(found[0].text), std::vector<std::string>{"Primo"});
    EXPECT_EQ(wordsOf(found[1].text), std::vector<std::string>{"Secondo"});
    EXPECT_EQ(wordsOf(found[2].text), std::vector<std::string>{"Terzo"});
    // Counts files whose text has not been extracted yet as well, so a surplus document shows even
    // while it is being processed.
    EXPECT_EQ(SpoolerTestBed::pdfFiles(documentName), 3);
}

TEST_F(SpoolerPrinting, AFaceThePrinterDoesNotOfferHasNoEffect) {
    ASSERT_TRUE(printer->setFontName("Liberation Mono"));
    // Both refused names must leave Liberation Mono selected, which the next line is then printed
    // in.
    EXPECT_FALSE(printer->setFontName("FontA1x1"));
    EXPECT_FALSE(printer->setFontName(""));
    ASSERT_TRUE(printer->printLine("Monospaziato"));
    ASSERT_TRUE(printer->setFontName("liberation serif"));  // face names match as the system's do, without case
    ASSERT_TRUE(printer->printLine("Graziato"));
    ASSERT_TRUE(printer->endJob());

    const PrintedPdf pdf = onlyPdf();
    EXPECT_EQ(wordsOf(pdf.text), (std::vector<std::string>{"Monospaziato", "Graziato"}));
    // Only the two faces asked for and offered, nothing that font mapping put in for the others.
    EXPECT_NE(pdf.fonts.find("LiberationMono "), std::string::npos) << pdf.fonts;
    // The space after the name ends the font column, so a bold or italic variant would not match.
    EXPECT_NE(pdf.fonts.find("LiberationSerif "), std::string::npos) << pdf.fonts;
    // pdffonts prints two heading lines and then one line a font: 2 + 2 = 4 line ends for two
    // fonts.
    EXPECT_EQ(std::count(pdf.fonts.begin(), pdf.fonts.end(), '\n'), 4) << pdf.fonts;
}

TEST_F(SpoolerPrinting, SizesKeepTheirFractionsAndARefusedSizeHasNoEffect) {
    ASSERT_TRUE(printer->setFontName("Liberation Sans"));
    printer->setFontSize(4.5);
    ASSERT_TRUE(printer->printLine("Piccolo"));
    printer->setFontSize(9);
    ASSERT_TRUE(printer->printLine("Grande"));
    // Each refused size prints a word of its own, since boxOf returns only the first match for a
    // word.
    const std::pair<double, const char*> refused[] = {{0, "UgualeZero"}, {-3, "UgualeNegativo"}, {1e6, "UgualeEnorme"}};
    for (const auto& [points, word] : refused) {
        printer->setFontSize(points);
        ASSERT_TRUE(printer->printLine(word));
    }
    ASSERT_TRUE(printer->endJob());

    const PrintedPdf pdf = onlyPdf();
    // Box heights follow the font size rather than the letters, so different words can be
    // compared.
    const auto small = boxOf(pdf.boxes, "Piccolo"), large = boxOf(pdf.boxes, "Grande");
    ASSERT_TRUE(small && large) << pdf.boxes;
    // Cut to 4 points the small text would be 2.25 times smaller, not 2.
    EXPECT_NEAR(large->height() / small->height(), 2.0, 0.08);
    for (const auto& [points, same] : refused) {
        const auto box = boxOf(pdf.boxes, same);
        ASSERT_TRUE(box) << same << pdf.boxes;
        // Zero, negative and huge sizes must all leave the 9 points set before them in force.
        EXPECT_NEAR(box->height(), large->height(), 0.3) << points;
    }
}

TEST_F(SpoolerPrinting, BoldPrintsInTheBoldFaceUntilItIsSwitchedOff) {
    ASSERT_TRUE(printer->setFontName("Liberation Sans"));
    ASSERT_TRUE(printer->printLine("Normale"));
    printer->setBold(true);
    ASSERT_TRUE(printer->printLine("Neretto"));
    printer->setBold(false);
    ASSERT_TRUE(printer->printLine("Ancora"));
    ASSERT_TRUE(printer->endJob());

    const PrintedPdf pdf = onlyPdf();
    EXPECT_EQ(wordsOf(pdf.text), (std::vector<std::string>{"Normale", "Neretto", "Ancora"}));
    EXPECT_NE(pdf.fonts.find("LiberationSans-Bold "), std::string::npos) << pdf.fonts;
    // The trailing space matters here: without it LiberationSans-Bold would satisfy this check
    // too.
    EXPECT_NE(pdf.fonts.find("LiberationSans "), std::string::npos) << pdf.fonts;
}

TEST_F(SpoolerPrinting, APrinterWithTheNameAPreBillExpectsPrintsIntoTheQueueJobByJob) {
    // A unix path, because the shell behind the pipe port writes the file. The port appends, so
    // the count at the end presumes that the file did not exist before.
    const std::string keep = SpoolerTestBed::postScriptFolder() + "/samsung.ps";
    // The printer is removed when this object goes, so it has to stay in scope until both jobs are
    // through.
    const InstalledTestPrinter samsung("SAMSUNG SRP-350", pipePortIntoQueue(keep));
    ASSERT_TRUE(samsung.added()) << ::GetLastError();

    bool listed = false;
    for (const auto& installed : printer->installedPrinters())
        listed = listed || (installed.DeviceName == "SAMSUNG SRP-350" && installed.Port == pipePortIntoQueue(keep));
    EXPECT_TRUE(listed);
    ASSERT_TRUE(printer->select("SAMSUNG SRP-350"));
    EXPECT_EQ(printer->currentDeviceName(), "SAMSUNG SRP-350");
    ASSERT_TRUE(printer->printLine("Preconto"));
    ASSERT_TRUE(printer->endJob());
    ASSERT_TRUE(printer->printLine("Totale"));
    ASSERT_TRUE(printer->endJob());

    const std::vector<PrintedPdf> found = pdfs(2);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(wordsOf(found[0].text), std::vector<std::string>{"Preconto"});
    EXPECT_EQ(wordsOf(found[1].text), std::vector<std::string>{"Totale"});
    // Both routes end in the same queue, so the PDFs alone would not tell them apart. Two jobs in
    // the kept file show that they passed through this printer's pipe.
    EXPECT_EQ(postScriptJobs(keep), 2);
}

// Selecting gives the printer's fresh print state; a job left open goes to the printer it was
// printed for, not to the next one.
TEST_F(SpoolerPrinting, SelectingAnotherPrinterSendsTheOpenJobWhereItWasPrinted) {
    const std::string keep = SpoolerTestBed::postScriptFolder() + "/kube.ps";
    const InstalledTestPrinter kube("Custom KUBE Ric. Fisc. [A]", pipePortIntoQueue(keep));
    ASSERT_TRUE(kube.added()) << ::GetLastError();
    printer->setFontSize(20);
    printer->setPosition(0, 1440);
    ASSERT_TRUE(printer->printLine("Uguale"));
    // No endJob comes first: the selection itself has to send the open job, and to the queue it
    // was printed for.
    ASSERT_TRUE(printer->select("Custom KUBE Ric. Fisc. [A]"));
    // Selecting has reset the position along with the font size, so it is set again; the size is
    // left alone to show the fresh state.
    printer->setPosition(0, 1440);
    ASSERT_TRUE(printer->printLine("Uguale"));
    ASSERT_TRUE(printer->endJob());

    const std::vector<PrintedPdf> found = pdfs(2);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(postScriptJobs(keep), 1);  // only the job printed after the selection
    // Both documents hold the same word, so only job order tells them apart: the one sent by the
    // selection comes first.
    const auto before = boxOf(found[0].boxes, "Uguale"), after = boxOf(found[1].boxes, "Uguale");
    ASSERT_TRUE(before && after);
    // The same word at 20 points, then at the fresh state's 10.
    EXPECT_NEAR((after->right - after->left) / (before->right - before->left), 0.5, 0.02);
}

TEST_F(SpoolerPrinting, APrinterOnASerialPortIsListedAndSelectedButItsJobIsReportedRefused) {
    const InstalledTestPrinter receipt("EPSON TM-L90 Receipt", "COM2:");
    ASSERT_TRUE(receipt.added()) << ::GetLastError();
    ASSERT_TRUE(printer->select("EPSON TM-L90 Receipt"));
    // The result is left unchecked, since the test only requires that the refusal is known by the
    // time the job is ended.
    printer->printLine("Scontrino");
    EXPECT_FALSE(printer->endJob());
    // The next job on a printer that works is not held up by the refused one.
    ASSERT_TRUE(printer->select(SpoolerTestBed::queue()));
    ASSERT_TRUE(printer->printLine("Dopo"));
    ASSERT_TRUE(printer->endJob());
    EXPECT_EQ(wordsOf(onlyPdf().text), std::vector<std::string>{"Dopo"});
}

TEST_F(SpoolerPrinting, AJobStillOpenWhenTheServiceGoesIsSentAndADocumentNotEndedIsAborted) {
    {
        // This document is driven by hand, because Win32Printing sends its open job when it goes
        // and so could not leave one unended.
        const platform::win32::OwnedDc dc(::CreateDCA("WINSPOOL", SpoolerTestBed::queue().c_str(), nullptr, nullptr));
        ASSERT_TRUE(dc.valid());
        // Declared after the DC and therefore destroyed before it: aborting the document needs the
        // DC still alive.
        platform::win32::PrintDocument abandoned(dc.get(), documentName.c_str());
        ASSERT_TRUE(abandoned.started());
        ASSERT_GT(::StartPage(dc.get()), 0);
        ::TextOutA(dc.get(), 100, 100, "Abbandonato", 11);
    }
    {
        // Leaves its scope without endJob, so the destructor has to send the job.
        Win32Printing leaving(documentName);
        ASSERT_TRUE(leaving.printLine("Consegnato"));
    }

    const std::vector<PrintedPdf> found = pdfs(1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(wordsOf(found[0].text), std::vector<std::string>{"Consegnato"});
    // The abandoned document was started first; had it been sent, it would be counted here beside
    // the delivered one.
    EXPECT_EQ(SpoolerTestBed::pdfFiles(documentName), 1);
}

// A .bmp of width x height pixels, 24 bits, all one colour.
std::string bitmapFile(int width, int height) {
    // Bitmap rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are padded to
    // 16, while 48 pixels take exactly 144.
    const int stride = (width * 3 + 3) / 4 * 4;
    std::string bytes;
    // Writes the low byte first, as the format demands: 2358 in 4 bytes becomes 36 09 00 00 in
    // hex.
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    bytes += "BM";
    // 54 bytes are the two headers, 14 for the file and 40 for the image. A 48 x 16 picture gives
    // 54 + 144 * 16 = 2358 bytes in all.
    put(54 + stride * height, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(width, 4);
    // A positive height means rows stored from the bottom up, which makes no difference in a
    // picture of one colour.
    put(height, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(stride * height, 4);
    // Pixels per metre across, then down: 2835 is 72 to the inch.
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    bytes += std::string(static_cast<std::size_t>(stride * height), '\x40');
    return bytes;
}

TEST_F(SpoolerPrinting, ALogoIsDrawnInItsOwnSizeAndABrokenOneStartsNoJob) {
    TestFolder folder;
    const std::string logo = bitmapFile(48, 16);
    folder.write("LogoCassa.bmp", logo);
    // Half of 2358 bytes keeps both headers whole and cuts the pixels short, so the headers alone
    // do not give the damage away.
    folder.write("Troncato.bmp", logo.substr(0, logo.size() / 2));
    folder.write("Vuoto.bmp", "");

    EXPECT_FALSE(printer->drawBitmap(folder / "Troncato.bmp"));
    EXPECT_FALSE(printer->drawBitmap(folder / "Vuoto.bmp"));
    EXPECT_FALSE(printer->drawBitmap(folder / "Manca.bmp"));
    // Nothing may be open after three refused files, and the single PDF counted at the end
    // confirms that none was sent.
    EXPECT_TRUE(printer->endJob());
    printer->setPosition(0, 0);
    ASSERT_TRUE(printer->drawBitmap(folder / "LogoCassa.bmp"));
    ASSERT_TRUE(printer->endJob());

    const PrintedPdf pdf = onlyPdf();
    EXPECT_EQ(pdf.pages, 1);
    // pdfimages -list: a header of two lines, then one line an image with its width and height.
    std::istringstream lines(pdf.images);
    std::string line;
    std::vector<std::string> images;
    for (int number = 0; std::getline(lines, line); ++number)
        if (number >= 2 && !line.empty()) images.push_back(line);
    ASSERT_EQ(images.size(), 1u) << pdf.images;
    // The width and height columns give the picture's own pixels, so a logo resampled for the
    // printer's resolution would fail here.
    EXPECT_TRUE(std::regex_search(images[0], std::regex("image +48 +16 "))) << images[0];
    EXPECT_EQ(SpoolerTestBed::pdfFiles(documentName), 1);
}

TEST_F(SpoolerPrinting, AnEan13SymbolPrintsItsBarsWithItsDigitsUnderThem) {
    platform::Ean13Symbol symbol;
    // Every third module is a bar, 32 of the 95. This is no valid coding of the digits, which are
    // handed over separately and checked as text.
    for (int module = 0; module < 95; ++module) symbol.modules.push_back(module % 3 == 0);
    symbol.digits = "8001234567895";
    ASSERT_TRUE(printer->printLine("Sopra"));
    ASSERT_TRUE(printer->drawEan13(symbol));
    ASSERT_TRUE(printer->printLine("Sotto"));
    ASSERT_TRUE(printer->endJob());

    const PrintedPdf pdf = onlyPdf();
    std::string digits;
    // The digits may come back as several words if they are printed in groups, so all words but
    // the two marker lines are joined before comparing.
    for (const std::string& word : wordsOf(pdf.text))
        if (word != "Sopra" && word != "Sotto") digits += word;
    EXPECT_EQ(digits, symbol.digits) << pdf.text;
    const auto above = boxOf(pdf.boxes, "Sopra"), below = boxOf(pdf.boxes, "Sotto");
    ASSERT_TRUE(above && below);
    // 15 mm are 15 * 72 / 25.4, about 42.5 points. The gap also holds the digits, so it must be
    // larger than the bars alone.
    EXPECT_GT(below->top - above->bottom, 15 * 72 / 25.4);  // the bars are 15 mm high
}

}  // namespace
}  // namespace pontix::testing

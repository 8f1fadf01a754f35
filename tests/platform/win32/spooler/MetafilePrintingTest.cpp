// The exact GDI calls of the printing service, where a PDF cannot show them: each job is drawn
// into an enhanced metafile made for the printer's DC, and the metafile's records are read back
// as a transcript of fonts, texts and pictures in the printer's own units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include "SpoolerTestBed.h"
#include "platform/win32/Win32Printing.h"
#include "support/TestFolder.h"

namespace pontix::testing {
namespace {

using namespace platform::win32;

// A job as a metafile; a new page is a comment record "page".
class MetafileJob final : public PrintSurface {
public:
    MetafileJob(const std::string& deviceName, std::vector<OwnedMetafile>& finished)
        : finished_(finished), printer_(::CreateDCA("WINSPOOL", deviceName.c_str(), nullptr, nullptr)),
          dc_(::CreateEnhMetaFileA(printer_.get(), nullptr, nullptr, nullptr)) {}
    ~MetafileJob() override {
        if (dc_ != nullptr) ::DeleteEnhMetaFile(::CloseEnhMetaFile(dc_));
    }
    HDC dc() const override { return dc_; }
    bool newPage() override { return ::GdiComment(dc_, 4, reinterpret_cast<const BYTE*>("page")) != 0; }
    bool finish() override {
        finished_.emplace_back(::CloseEnhMetaFile(std::exchange(dc_, nullptr)));
        return finished_.back().valid();
    }

private:
    std::vector<OwnedMetafile>& finished_;
    OwnedDc printer_;
    HDC dc_;
};

std::string narrow(const wchar_t* text, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length && text[i] != 0; ++i) out.push_back(static_cast<char>(text[i]));
    return out;
}

// One line a record that matters: "font FACE HEIGHT WEIGHT" for each font a text is drawn in,
// "text X,Y STRING", "bitmap X,Y WIDTHxHEIGHT", "page".
std::vector<std::string> transcriptOf(HENHMETAFILE metafile) {
    std::vector<BYTE> bytes(::GetEnhMetaFileBits(metafile, 0, nullptr));
    ::GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    std::vector<std::string> lines;
    std::map<DWORD, std::string> fonts;
    std::string selected, lastShown;
    for (std::size_t at = 0; at + sizeof(EMR) <= bytes.size();) {
        const auto* record = reinterpret_cast<const EMR*>(bytes.data() + at);
        if (record->nSize < sizeof(EMR)) break;
        std::ostringstream line;
        switch (record->iType) {
        case EMR_EXTCREATEFONTINDIRECTW: {
            const auto* font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
            const LOGFONTW& logical = font->elfw.elfLogFont;
            line << "font " << narrow(logical.lfFaceName, LF_FACESIZE) << " " << logical.lfHeight << " "
                 << logical.lfWeight;
            fonts[font->ihFont] = line.str();
            line.str("");
            break;
        }
        case EMR_SELECTOBJECT: {
            const auto found = fonts.find(reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject);
            if (found != fonts.end()) selected = found->second;
            break;
        }
        case EMR_EXTTEXTOUTW:
        case EMR_EXTTEXTOUTA: {
            const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
            const auto* start = reinterpret_cast<const BYTE*>(record) + text->emrtext.offString;
            const std::string shown =
                record->iType == EMR_EXTTEXTOUTW
                    ? narrow(reinterpret_cast<const wchar_t*>(start), text->emrtext.nChars)
                    : std::string(reinterpret_cast<const char*>(start), text->emrtext.nChars);
            if (selected != lastShown) lines.push_back(lastShown = selected);
            line << "text " << text->emrtext.ptlReference.x << "," << text->emrtext.ptlReference.y << " " << shown;
            break;
        }
        case EMR_STRETCHDIBITS: {
            const auto* picture = reinterpret_cast<const EMRSTRETCHDIBITS*>(record);
            line << "bitmap " << picture->xDest << "," << picture->yDest << " " << picture->cxDest << "x"
                 << picture->cyDest;
            break;
        }
        case EMR_GDICOMMENT:
            line << "page";
            break;
        default:
            break;
        }
        if (!line.str().empty()) lines.push_back(line.str());
        at += record->nSize;
    }
    return lines;
}

// The printer is the spooler's queue (300 dots an inch), its output a metafile a job.
class MetafilePrinting : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_SPOOLER();
        printer.emplace("Pontix", [this](const std::string& name, const std::string&) {
            return std::unique_ptr<PrintSurface>(std::make_unique<MetafileJob>(name, jobs));
        });
        ASSERT_TRUE(printer->select(SpoolerTestBed::queue()));
    }
    std::vector<std::string> onlyJob() {
        EXPECT_EQ(jobs.size(), 1u);
        return jobs.empty() ? std::vector<std::string>{} : transcriptOf(jobs.front().get());
    }

    std::vector<OwnedMetafile> jobs;
    std::optional<Win32Printing> printer;
};

TEST_F(MetafilePrinting, SizesWithFractionsBoldAndARefusedFaceReachThePrinterExactly) {
    ASSERT_TRUE(printer->setFontName("Liberation Mono"));
    printer->setFontSize(8.5);
    ASSERT_TRUE(printer->printLine("a"));
    EXPECT_FALSE(printer->setFontName("FontA1x1"));
    printer->setFontSize(9.5);
    printer->setBold(true);
    ASSERT_TRUE(printer->printLine("b"));
    printer->setBold(false);
    printer->setFontSize(0);
    ASSERT_TRUE(printer->printLine("c"));
    ASSERT_TRUE(printer->endJob());

    // 8.5 points at 300 dots an inch are 35.4 dots, 9.5 points 39.6; the texts without where.
    std::vector<std::string> got = onlyJob();
    for (std::string& line : got)
        if (line.rfind("text ", 0) == 0) line = "text " + line.substr(line.rfind(' ') + 1);
    EXPECT_EQ(got, (std::vector<std::string>{"font Liberation Mono -35 400", "text a", "font Liberation Mono -40 700",
                                             "text b", "font Liberation Mono -40 400", "text c"}));
}

TEST_F(MetafilePrinting, APositionInTwipsIsThePrintersDotsAndEachCrLfGoesBackToTheLeftEdge) {
    ASSERT_TRUE(printer->setFontName("Liberation Sans"));
    printer->setFontSize(12);
    printer->setPosition(2880, 1440);
    ASSERT_TRUE(printer->printLine("uno\r\ndue\r\n\r\ntre"));
    ASSERT_TRUE(printer->printLine("quattro"));
    ASSERT_TRUE(printer->endJob());

    const std::vector<std::string> got = onlyJob();
    ASSERT_EQ(got.size(), 5u) << ::testing::PrintToString(got);
    EXPECT_EQ(got[0], "font Liberation Sans -50 400");
    EXPECT_EQ(got[1], "text 600,300 uno");  // two inches in, one down
    // The lines follow one font height apart; the empty line takes its height too.
    int height = 0;
    ASSERT_EQ(std::sscanf(got[2].c_str(), "text 0,%d due", &height), 1) << got[2];
    height -= 300;
    EXPECT_GE(height, 50);
    EXPECT_EQ(got[3], "text 0," + std::to_string(300 + 3 * height) + " tre");
    EXPECT_EQ(got[4], "text 0," + std::to_string(300 + 4 * height) + " quattro");
}

TEST_F(MetafilePrinting, ALogoIsDrawnAtThePositionInItsOwnSizeAndTheTextGoesOnAPageOfItsOwn) {
    TestFolder folder;
    std::string logo("BM", 2);
    const auto put = [&logo](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) logo.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const std::pair<std::uint32_t, int> headers[] = {{54 + 48 * 3 * 16, 4}, {0, 4}, {54, 4}, {40, 4}, {48, 4},
                                                     {16, 4}, {1, 2}, {24, 2}, {0, 4}, {48 * 3 * 16, 4},
                                                     {0, 4}, {0, 4}, {0, 4}, {0, 4}};
    for (const auto& [value, size] : headers) put(value, size);
    folder.write("LogoCassa.bmp", logo + std::string(48 * 3 * 16, '\x20'));

    printer->setPosition(720, 0);
    ASSERT_TRUE(printer->drawBitmap(folder / "LogoCassa.bmp"));
    printer->setFontSize(100);
    for (int line = 0; line < 12; ++line) ASSERT_TRUE(printer->printLine("X"));
    ASSERT_TRUE(printer->endJob());

    const std::vector<std::string> got = onlyJob();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], "bitmap 150,0 150x50");  // 48 x 16 screen pixels on a 300 dot printer
    // As many lines of 100 points as an A4 page of 3508 dots holds, then a new page.
    int second = 0;
    ASSERT_GT(got.size(), 3u);
    EXPECT_EQ(got[2], "text 150,0 X");
    ASSERT_EQ(std::sscanf(got[3].c_str(), "text 0,%d X", &second), 1) << got[3];
    const auto page = std::find(got.begin(), got.end(), "page");
    ASSERT_NE(page, got.end()) << ::testing::PrintToString(got);
    EXPECT_EQ(std::count_if(got.begin(), page, [](const std::string& l) { return l.rfind("text", 0) == 0; }),
              3508 / second);
    ASSERT_NE(page + 1, got.end());
    EXPECT_EQ(page[1], "text 0,0 X") << ::testing::PrintToString(got);
}

}  // namespace
}  // namespace pontix::testing

namespace pontix::testing {
namespace {

// A text of several pages printed a page at a time: each call stops before the line that would
// begin the next page, and the next call begins it with that line; the job's records are those
// of the same text printed in one call.
TEST_F(MetafilePrinting, ATextPrintedAPageAtATimeStopsAtEachPageAndComesOutTheSame) {
    printer->setFontSize(30);
    std::string text;
    for (int line = 0; line < 60; ++line) text += (line == 0 ? "" : "\r\n") + std::string("Riga ") + std::to_string(line);
    ASSERT_TRUE(printer->printLine(text));
    ASSERT_TRUE(printer->endJob());

    printer->setFontSize(30);
    printer->setPosition(0, 0);
    std::vector<std::size_t> rests;
    for (std::size_t from = 0;;) {
        const platform::PrintedPart part = printer->printLineFrom(text, from);
        ASSERT_TRUE(part.printed);
        EXPECT_EQ(part.newPage, from > 0) << "each call after the first begins a page";
        if (part.done) break;
        ASSERT_GT(part.rest, from);
        ASSERT_EQ(text.compare(part.rest - 2, 2, "\r\n"), 0) << "a part ends where a line does";
        rests.push_back(from = part.rest);
    }
    ASSERT_TRUE(printer->endJob());
    ASSERT_EQ(jobs.size(), 2u);
    const std::vector<std::string> whole = transcriptOf(jobs[0].get());
    EXPECT_GE(std::count(whole.begin(), whole.end(), "page"), 2) << "the text takes several pages";
    EXPECT_EQ(rests.size(), static_cast<std::size_t>(std::count(whole.begin(), whole.end(), "page")));
    EXPECT_EQ(transcriptOf(jobs[1].get()), whole);
}

}  // namespace
}  // namespace pontix::testing

// Pre-bills through the real Pontix.exe under Wine, as Gestaro hands them over: a job file
// dropped into "\CortGestaro" of the program folder, read back where a user meets it.
//   PreBillThroughTheSpooler (run through cups.sh): printers installed on a serial port name
//     that Wine's spooler sends into a cups-pdf queue; the PDFs read back as text, and their
//     bar codes as a scanner reads them (zbarimg).
//   PreBillOnASerialLine (run through display_line_wine.sh): the "DPT-282" printer at the far
//     end of a socat line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

#include "GuiDriver.h"
#include "SerialLines.h"
#include "app/win32/resource.h"
#include "platform/win32/spooler/SpoolerTestBed.h"

namespace pontix::testing {
namespace {

using guitest::PontixProcess;

// The executable of this build, seen from inside Wine.
std::string pontixExe() {
    std::string path = PONTIX_EXE;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path.size() > 1 && path[1] == ':' ? path : "Z:" + path;
}

// The lines of a PDF's text as a reader sees them: without the layout's blanks around them,
// and without empty lines.
std::vector<std::string> printedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t first = line.find_first_not_of(" \t\f\r");
        if (first == std::string::npos) continue;
        lines.push_back(line.substr(first, line.find_last_not_of(" \t\f\r") - first + 1));
    }
    return lines;
}

std::vector<std::string> sortedLines(const std::string& text) {
    std::vector<std::string> lines = printedLines(text);
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// A parameterised test's name holds a "/".
std::string fileNameOf(std::string name) {
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

// A program folder of its own for each test, with the settings it starts with; the program in
// it, started and stopped by the test.
class PreBill : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "Pontix Cassa " + fileNameOf(testName()) + " " +
                  std::to_string(::GetCurrentProcessId());
        std::filesystem::create_directories(folder_ + "\\Tarvenix");
    }

    void TearDown() override {
        program_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // No takeover of the other settings from Gestaro; its folder is the test's own, so the
    // courtesy printer follows Gestaro only where the test writes a "_Local.ini" there.
    void start(const std::string& courtesyKeys) {
        std::ofstream(folder_ + "\\_Pontix.ini", std::ios::binary)
            << "[VARIE]\r\nGestaro_Setting=0\r\nGestaro_Directory=" << folder_ << "\\Tarvenix\r\n"
            << "Cort_Active=-1\r\n" << courtesyKeys;
        program_ = std::make_unique<PontixProcess>(pontixExe(), folder_);
        ASSERT_TRUE(program_->started());
        ASSERT_NE(program_->mainWindow(), nullptr);
    }

    void gestaroSays(const std::string& keys) {
        std::ofstream(folder_ + "\\Tarvenix\\_Local.ini", std::ios::binary) << "[Varie]\r\n" << keys;
    }

    // Written beside the outbox and moved in, as Gestaro does, so the program never sees half a job.
    void drop(const std::string& name, const std::string& bytes) {
        const std::string aside = folder_ + "\\" + name + ".tmp";
        std::ofstream(aside, std::ios::binary) << bytes;
        ASSERT_TRUE(::MoveFileA(aside.c_str(), (folder_ + "\\CortGestaro\\" + name).c_str())) << ::GetLastError();
    }

    bool jobsLeft() const {
        for (const char* inbox : {"\\CortGestaro", "\\CortIN"}) {
            std::error_code ignored;
            if (!std::filesystem::is_empty(folder_ + inbox, ignored)) return true;
        }
        return false;
    }
    bool waitUntilTheJobsAreGone() const {
        return guitest::waitUntil([&] { return !jobsLeft(); }, 60000);
    }

    // A tick of the courtesy step that started after this call and ran to its end. A tick
    // writes "Cort_Vuoto" back at most twice (the transfer, then the tick), so the third
    // rewrite of the removed key comes from a tick after the one that may be ending now.
    bool waitForACompleteTick() const {
        const std::string ini = folder_ + "\\_Pontix.ini";
        for (int rewrite = 0; rewrite < 3; ++rewrite) {
            ::WritePrivateProfileStringA("VARIE", "Cort_Vuoto", nullptr, ini.c_str());
            if (!guitest::waitUntil([&] { return guitest::iniValue(ini, "VARIE", "Cort_Vuoto") == "-1"; }, 60000))
                return false;
        }
        return true;
    }

    std::vector<HWND> messageBoxes() const {
        std::vector<HWND> shown;
        for (HWND box : program_->windows("#32770"))
            if (::IsWindowVisible(box)) shown.push_back(box);
        return shown;
    }

    void answer(HWND box) {
        click(::GetDlgItem(box, IDOK));
        EXPECT_TRUE(guitest::waitUntil([&] { return !::IsWindow(box); }));
    }

    static void click(HWND button) { ::PostMessageA(button, BM_CLICK, 0, 0); }

    std::string folder_;
    std::unique_ptr<PontixProcess> program_;
};

class PreBillThroughTheSpooler : public PreBill {
protected:
    void SetUp() override {
        REQUIRE_SPOOLER();
        PreBill::SetUp();
    }

    // A receipt printer on COM7, as the pre-bill finds it by its port; its jobs reach the queue.
    void installPrinter(const std::string& name) {
        mapping_ = std::make_unique<PortIntoQueue>("COM7:", keep_);
        ASSERT_TRUE(mapping_->mapped());
        printer_ = std::make_unique<InstalledTestPrinter>(name, "COM7:");
        ASSERT_TRUE(printer_->added()) << ::GetLastError();
    }

    void TearDown() override {
        PreBill::TearDown();
        printer_.reset();
        mapping_.reset();
    }

    // The program names every print job "Pontix", and the queue keeps the PDFs of every test
    // of the run: a test's own are those after the ones there when it started.
    std::vector<PrintedPdf> pdfs(std::size_t count) const {
        std::vector<PrintedPdf> found = SpoolerTestBed::waitForPdfs("Pontix", before_ + count);
        found.erase(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(std::min(before_, found.size())));
        return found;
    }
    int pdfFilesOfThisTest() const { return SpoolerTestBed::pdfFiles("Pontix") - static_cast<int>(before_); }

    const std::size_t before_ = static_cast<std::size_t>(SpoolerTestBed::pdfFiles("Pontix"));

    const std::string keep_ = SpoolerTestBed::postScriptFolder() + "/com7-" + fileNameOf(testName()) + ".ps";
    std::unique_ptr<PortIntoQueue> mapping_;
    std::unique_ptr<InstalledTestPrinter> printer_;
};

struct PlainPreBill {
    const char* name;
    const char* gestaro;  // Gestaro's courtesy printer keys, when it sets the type and port
    const char* keys;     // the program's own courtesy keys
    const char* job;
    std::vector<std::string> printed;
};

const PlainPreBill kPlainPreBills[] = {
    {"OlivettiTakenOverFromGestaro", "BANCO_DS_STAMPANTE=28\r\nBANCO_DS_STAMPANTE_C=7\r\n", "",
     "PRECONTO\xA7" "D TAVOLO 4\r\n"
     "Coperto 2,00\r\n"
     "\xA7" "D\xA7" "DCaff\xE8 1,20\r\n"
     "\r\n"
     "Totale \x80 12,50",
     {"PRECONTO TAVOLO 4", "Coperto 2,00", "Caff\xC3\xA8 1,20", "Totale \xE2\x82\xAC 12,50"}},
    {"Unipos", nullptr, "Cort_Printer=UNIPOS TARVENIX\r\nCort_Com=7\r\n",
     "N:SCO:TXT:PRECONTO TAVOLO 4\r\n"
     "N:SCO:CMD:TAGLIO\r\n"
     "N:SCO:TXT:Totale 12,50\r\n"
     "n:sco:txt:minuscolo\r\n",
     {"PRECONTO TAVOLO 4", "Totale 12,50"}},
};

class PlainPreBills : public PreBillThroughTheSpooler, public ::testing::WithParamInterface<PlainPreBill> {};

TEST_P(PlainPreBills, APreBillGestaroDropsComesOutOfThePrinterOnTheCourtesyPortAndGoes) {
    const PlainPreBill& c = GetParam();
    installPrinter("OLIVETTI PRT100");
    if (c.gestaro != nullptr) gestaroSays(c.gestaro);
    start(c.keys);
    if (c.gestaro != nullptr) {
        EXPECT_EQ(guitest::iniValue(folder_ + "\\_Pontix.ini", "VARIE", "CORT_Printer"), "OLIVETTI PRT100 NonFiscale");
    }

    drop("preconto.txt", c.job);
    const std::vector<PrintedPdf> found = pdfs(1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(printedLines(found[0].text), c.printed) << found[0].text;
    EXPECT_EQ(postScriptJobs(keep_), 1) << "printed on the printer of the courtesy port";
    EXPECT_TRUE(waitUntilTheJobsAreGone());
    EXPECT_TRUE(program_->running());
}

INSTANTIATE_TEST_SUITE_P(PreBillThroughTheSpooler, PlainPreBills, ::testing::ValuesIn(kPlainPreBills),
                         [](const auto& info) { return std::string(info.param.name); });

// The message waits for the user inside the tick; the pre-bill is lost once answered, and the
// program polls on.
TEST_F(PreBillThroughTheSpooler, ASamsungJobWithNoPrinterOnItsPortSaysSoOnceAndGoes) {
    start("Cort_Printer=SAMSUNG\r\nCort_Com=9\r\nCort_Logo=0\r\n");
    drop("preconto.txt", "PRECONTO\r\nTotale 12,50\r\n#1\r\n");

    HWND box = program_->waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(guitest::messageBoxText(box), "Stampante NON trovata");
    EXPECT_EQ(guitest::textOf(box), "Pontix");
    EXPECT_EQ(messageBoxes().size(), 1u);
    answer(box);
    EXPECT_TRUE(waitUntilTheJobsAreGone());
    ASSERT_TRUE(waitForACompleteTick()) << "a tick after the answer shows nothing more";
    EXPECT_TRUE(messageBoxes().empty());

    // The next pre-bill asks again: each one is lost on its own.
    drop("preconto 2.txt", "Totale 1,00\r\n#1\r\n");
    box = program_->waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(guitest::messageBoxText(box), "Stampante NON trovata");
    answer(box);
    EXPECT_TRUE(waitUntilTheJobsAreGone());
    EXPECT_EQ(pdfFilesOfThisTest(), 0);
}

// The queue's printer offers no "JAN13(EAN)": the program draws the symbols, and a scanner
// must read them as the job's numbers, in both layouts that print bar codes.
class SamsungBarCodes : public PreBillThroughTheSpooler, public ::testing::WithParamInterface<const char*> {};

TEST_P(SamsungBarCodes, ABarCodeLineScansAsItsEan13) {
    installPrinter(GetParam());
    start("Cort_Printer=SAMSUNG\r\nCort_Com=7\r\nCort_Logo=0\r\n");
    drop("preconto.txt",
         "PRECONTO TAVOLO 4#0#8#0\r\n"
         "400638133393#0##13\r\n"  // twelve digits: the check digit is added
         "5901234123457#0##13\r\n"  // thirteen: as they are
         "Totale 12,50#0##0\r\n"
         "#1\r\n");
    const std::vector<PrintedPdf> found = pdfs(1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(sortedLines(found[0].barcodes), (std::vector<std::string>{"EAN-13:4006381333931", "EAN-13:5901234123457"}))
        << found[0].text;
    const std::vector<std::string> printed = printedLines(found[0].text);
    EXPECT_NE(std::find(printed.begin(), printed.end(), "PRECONTO TAVOLO 4"), printed.end()) << found[0].text;
    EXPECT_NE(std::find(printed.begin(), printed.end(), "Totale 12,50"), printed.end()) << found[0].text;
    EXPECT_TRUE(waitUntilTheJobsAreGone());
}

INSTANTIATE_TEST_SUITE_P(PreBillThroughTheSpooler, SamsungBarCodes,
                         ::testing::Values("SAMSUNG SRP-350", "SAMSUNG BIXOLON SRP-275"),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "Layout350" : "Layout103");
                         });

// Gestaro's SAMSUNG (code 66) on port 7, the program's own logo setting kept: the logo from
// Gestaro's folder comes out as a job of its own, ahead of the pre-bill.
TEST_F(PreBillThroughTheSpooler, ASamsungTakenOverFromGestaroPrintsItsLogoAsAJobOfItsOwnFirst) {
    installPrinter("SAMSUNG SRP-350");
    gestaroSays("BANCO_DS_STAMPANTE=66\r\nBANCO_DS_STAMPANTE_C=7\r\n");
    std::ofstream(folder_ + "\\Tarvenix\\LogoCassa.bmp", std::ios::binary) << bitmapFile(48, 16);
    start("Cort_Logo=-1\r\n");

    drop("preconto.txt", "PRECONTO TAVOLO 4#0#8#0\r\nTotale 12,50\r\n#1\r\n");
    const std::vector<PrintedPdf> found = pdfs(2);
    ASSERT_EQ(found.size(), 2u);
    const std::vector<std::string> logo = imagesOf(found[0]);
    ASSERT_EQ(logo.size(), 1u) << found[0].images;
    EXPECT_TRUE(std::regex_search(logo[0], std::regex("image +48 +16 "))) << logo[0];
    EXPECT_TRUE(printedLines(found[0].text).empty()) << found[0].text;
    EXPECT_TRUE(imagesOf(found[1]).empty()) << found[1].images;
    const std::vector<std::string> printed = printedLines(found[1].text);
    EXPECT_NE(std::find(printed.begin(), printed.end(), "PRECONTO TAVOLO 4"), printed.end()) << found[1].text;
    EXPECT_NE(std::find(printed.begin(), printed.end(), "Totale 12,50"), printed.end()) << found[1].text;
    EXPECT_EQ(postScriptJobs(keep_), 2);
    EXPECT_TRUE(waitUntilTheJobsAreGone());
}

class PreBillOnASerialLine : public PreBill {
protected:
    void SetUp() override {
        if (!lines_.ready()) GTEST_SKIP() << "no COM ports mapped to a socat line: run through display_line_wine.sh";
        PreBill::SetUp();
    }

    // What reached the far end, waiting as long as the bytes keep coming.
    std::string received(std::size_t count) {
        std::string bytes;
        guitest::waitUntil([&] {
            bytes += lines_.a().read(count - bytes.size());
            return bytes.size() >= count;
        }, 60000);
        return bytes;
    }

    std::string courtesyPort() {
        return "Cort_Com=" + std::to_string(lines_.a().port) + "\r\nCort_Sett=9600,N,8,1\r\n";
    }

    Lines lines_;
};

const std::string kClosing = std::string(" \r\n \r\n \r\n \r\n \r\n") + "\x1bm";

TEST_F(PreBillOnASerialLine, ADpt282JobReachesThePrinterByteForByteAndGoes) {
    start("Cort_Printer=DPT-282\r\n" + courtesyPort());
    drop("preconto.txt", "N21:PRECONTO TAVOLO 4\r\nTotale\rN21:Caff\xE8 \x80 1,20\r\nN2:\r\nN21:\r\n");
    const std::string expected = "PRECONTO TAVOLO 4\r\nCaff\xE8 \x80 1,20\r\nN2:\r\n\r\n" + kClosing;
    EXPECT_EQ(received(expected.size()), expected);
    EXPECT_TRUE(waitUntilTheJobsAreGone());
    EXPECT_TRUE(program_->running());
}

TEST_F(PreBillOnASerialLine, TheTestPrintButtonWritesItsTextToTheCourtesyPort) {
    // A type that prints elsewhere: the test print goes to the serial port all the same.
    start("Cort_Printer=SAMSUNG\r\n" + courtesyPort());
    // The window opened through its tray icon, as the user reaches the button.
    guitest::trayEvent(program_->mainWindow(), WM_LBUTTONUP);
    click(guitest::control(program_->mainWindow(), IDC_COMMAND1));
    const std::string expected = "ambaraBA CICI COCO TRE CIVETTE" + kClosing;
    EXPECT_EQ(received(expected.size()), expected);
    EXPECT_TRUE(program_->responds());
    EXPECT_TRUE(messageBoxes().empty());
}

}  // namespace
}  // namespace pontix::testing

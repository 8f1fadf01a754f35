// The real Pontix.exe under Wine with a real spooler: printers carrying the receipt models'
// exact names print into a cups-pdf queue. A receipt file at RF_File comes out of the spooler
// and is gone; one the printer refused is set aside once; the two tool windows open from the
// "Strumenti" menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "GuiDriver.h"
#include "app/win32/FormView.h"
#include "app/win32/resource.h"
#include "platform/win32/spooler/SpoolerTestBed.h"
#include "receipt/ConsegnaRicevute.h"
#include "receipt/ModuloRicevute.h"

namespace pontix::receipt {
namespace {

using guitest::PontixProcess;
using guitest::waitUntil;
using testing::InstalledTestPrinter;
using testing::SpoolerTestBed;

// The document name the program gives its jobs, and so its PDFs.
constexpr const char* kDocumento = "Pontix";

// Gives the program's path in the form Windows calls take. A path that already has a drive letter
// keeps it; any other gets Z:, the drive under which Wine shows the Unix root by default. So
// /build/Pontix.exe becomes Z:\build\Pontix.exe.
std::string pontixExe() {
    std::string path = PONTIX_EXE;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path.size() > 1 && path[1] == ':' ? path : "Z:" + path;
}

// Counts matches that do not overlap, as the search goes on behind the word just found. The word
// must not be empty, or the position would never move.
int occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

// Asks for the attributes only and keeps no handle, so polling with it does not hold the receipt
// the program is waiting to take.
bool exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Binary mode keeps \r\n as it is, since a set-aside file is compared byte for byte with what was
// written. A file that cannot be opened reads as empty.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A test first installs its printers, then start() writes the settings and launches the program,
// and ricevuta() puts a receipt in place. The outcome is read from outside: the files in the
// folder, the windows and the PDFs of the queue. Each test has a folder named after itself, but
// the PDFs of all tests carry the same document name, so they are told apart only by how many
// there were before.
class ReceiptGui : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_SPOOLER();
        char temp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "Pontix ricevute " +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A run that was stopped half-way leaves its folder, and a receipt in it would stand in
        // the way of this run's.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        std::filesystem::create_directories(folder_);
        // Has to be taken before the program starts, as every PDF beyond this count is put down to
        // the test.
        printedBefore_ = SpoolerTestBed::pdfFiles(kDocumento);
    }
    void TearDown() override {
        // The program has to end before its folder is removed, because Windows does not delete
        // files a process still has open. A folder that stays behind raises no error here; the
        // next SetUp of the same test clears it.
        program_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void start(const std::string& stampante) {
        // The stream is a temporary and closes at the end of this statement, so the settings are
        // on disk before the process below is launched to read them.
        std::ofstream(folder_ + "\\_Pontix.ini", std::ios::binary)
            << "[VARIE]\r\nGestaro_Setting=0\r\nRF_Active=-1\r\nRF_Stampante=" << stampante
            << "\r\nRF_Seriale=2\r\nRF_File=" << receiptFile() << "\r\n";
        program_ = std::make_unique<PontixProcess>(pontixExe(), folder_);
        ASSERT_TRUE(program_->started());
        ASSERT_NE(program_->mainWindow(), nullptr);
    }
    // Written whole under another name and then put in place, as a careful writer does.
    void ricevuta(const std::string& bytes) {
        // The temporary stream is closed before the move, so the receipt appears under its final
        // name complete and no longer open. MoveFileA does not replace an existing file: a second
        // receipt put down before the first was taken fails the test and does not overwrite it.
        std::ofstream(folder_ + "\\scrittura.tmp", std::ios::binary) << bytes;
        ASSERT_TRUE(::MoveFileA((folder_ + "\\scrittura.tmp").c_str(), receiptFile().c_str()))
            << "error " << ::GetLastError();
    }
    std::string receiptFile() const { return folder_ + "\\Ricevuta.txt"; }
    std::string setAside(int n) const { return receiptFile() + kSuffissoNonStampato + std::to_string(n) + ".txt"; }
    // The PDFs this test's program printed, once there are `count`.
    std::vector<testing::PrintedPdf> printed(std::size_t count) {
        // The wait is for the total, older PDFs included: with 4 before and 1 expected it waits
        // for 5 and then drops the first 4. This relies on older PDFs coming first in the list. If
        // the wait ends with fewer than the older count, the minimum keeps the erase inside the
        // list.
        std::vector<testing::PrintedPdf> all = SpoolerTestBed::waitForPdfs(kDocumento, printedBefore_ + count);
        all.erase(all.begin(), all.begin() + std::min<std::size_t>(all.size(), printedBefore_));
        return all;
    }
    std::string keep(const char* name) const { return SpoolerTestBed::postScriptFolder() + "/" + name + ".ps"; }

    std::string folder_;
    std::size_t printedBefore_ = 0;
    std::unique_ptr<PontixProcess> program_;
};

TEST_F(ReceiptGui, AReceiptAtRF_FileComesOutOfTheSpoolerAndIsGone) {
    const InstalledTestPrinter tml90(kStampanteTML90, testing::pipePortIntoQueue(keep("gui-tml90")));
    ASSERT_TRUE(tml90.added()) << ::GetLastError();
    start(kStampanteTML90);
    ricevuta("\"I1 TRATTORIA DEL PORTO\"\r\n\"RR Spaghetti     9,00\"\r\n\"RR Vino          4,00\"\r\n");
    // The file goes once the job is handed over, which can be before the PDF exists. A missing
    // file thus says nothing about the paper, and printed() has to wait for the PDF by itself.
    ASSERT_TRUE(waitUntil([&] { return !exists(receiptFile()); }));
    const auto pdfs = printed(1);
    ASSERT_EQ(pdfs.size(), 1u);
    // Each word is expected twice in one PDF, as a receipt prints in two copies within the same
    // job.
    for (const char* word : {"TRATTORIA DEL PORTO", "Spaghetti", "Vino"})
        EXPECT_EQ(occurrences(pdfs[0].text, word), 2) << word;
    EXPECT_FALSE(exists(setAside(1)));
}

TEST_F(ReceiptGui, AFileThePrinterRefusedIsSetAsideOnceAndTheNextReceiptStillPrints) {
    // The KUBE on a serial port, which the spooler refuses at the end of every job.
    const InstalledTestPrinter kube(kStampanteKUBE, "COM2:");
    const InstalledTestPrinter tml90(kStampanteTML90, testing::pipePortIntoQueue(keep("gui-riprova")));
    ASSERT_TRUE(kube.added() && tml90.added()) << ::GetLastError();
    start(kStampanteKUBE);
    ricevuta("\"RR Rifiutata\"\r\n");
    // The wait is for the set-aside file and not for the receipt to vanish, because the receipt
    // already leaves its name when printing begins, before the refusal.
    ASSERT_TRUE(waitUntil([&] { return exists(setAside(1)); }));
    ::Sleep(2000);  // four ticks more: nothing is printed again
    EXPECT_FALSE(exists(receiptFile()));
    EXPECT_FALSE(exists(setAside(2)));
    EXPECT_EQ(readFile(setAside(1)), "\"RR Rifiutata\"\r\n");
    EXPECT_NE(readFile(folder_ + "\\Pontix.log").find("LanciaFileRF: stampa"), std::string::npos);
    // The refused job must leave no PDF behind. The count is still the one from SetUp, so
    // printed(1) further down can only mean the second receipt.
    EXPECT_EQ(SpoolerTestBed::pdfFiles(kDocumento), static_cast<int>(printedBefore_));

    // The user picks the printer that works and saves.
    HWND window = program_->mainWindow();
    guitest::trayEvent(window, WM_LBUTTONUP);
    HWND list = guitest::control(window, receipt::campi::RF_Printer);
    // The start index -1 makes the search cover the whole list. CB_SETCURSEL changes the selection
    // without telling the parent window, so the CBN_SELCHANGE that a user's choice would raise is
    // sent by hand; without it the form would not learn of the new printer.
    const LRESULT at = ::SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(kStampanteTML90));
    ASSERT_NE(at, CB_ERR);
    ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(app::controlId(receipt::campi::RF_Printer), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    guitest::click(guitest::control(window, IDC_CMDSALVA));

    // The program has kept running since the refusal, so this receipt shows that the saved printer
    // is used without a restart.
    ricevuta("\"RR Stampata\"\r\n");
    ASSERT_TRUE(waitUntil([&] { return !exists(receiptFile()); }));
    const auto pdfs = printed(1);
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(occurrences(pdfs[0].text, "Stampata"), 2);
    // The earlier receipt must not come out on the new printer either: once set aside, a file is
    // out of the poll for good.
    EXPECT_EQ(occurrences(pdfs[0].text, "Rifiutata"), 0);
    EXPECT_FALSE(exists(setAside(2)));
}

// No printer of the settings' name: the receipt prints on the current printer, the spooler's
// default queue, and the log and the history name that queue and say the one meant was not found.
TEST_F(ReceiptGui, AReceiptForAPrinterNotInstalledNamesThePrinterItWentTo) {
    start(kStampanteTML90);
    ricevuta("\"RR Altrove\"\r\n");
    ASSERT_TRUE(waitUntil([&] { return !exists(receiptFile()); }));
    const auto pdfs = printed(1);
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(occurrences(pdfs[0].text, "Altrove"), 2);
    const std::string line = std::string("Stampante ricevute - Ricevuta.txt - stampato su un'altra stampante (") +
                             kStampanteTML90 + " non trovata, in 1 lavoro su " + SpoolerTestBed::queue() + ")\r\n";
    ASSERT_TRUE(waitUntil([&] { return readFile(folder_ + "\\Pontix.log").find(line) != std::string::npos; }))
        << readFile(folder_ + "\\Pontix.log");
    EXPECT_EQ(readFile(folder_ + "\\Pontix.log").find("stampato (in 1 lavoro su " + std::string(kStampanteTML90)),
              std::string::npos);
}

TEST_F(ReceiptGui, TheToolWindowsOpenFromTheMenuListThePrintersAndPrintTheTest) {
    const InstalledTestPrinter slip(kStampanteTMU295, testing::pipePortIntoQueue(keep("gui-slip")));
    const InstalledTestPrinter kube(kStampanteKUBE, "COM2:");
    ASSERT_TRUE(slip.added() && kube.added()) << ::GetLastError();
    start(kStampanteTMU295);
    HWND window = program_->mainWindow();

    guitest::sendCommand(window, IDM_STAMPA_PORTE);
    const auto lists = program_->windows("PontixStampantiPorte", "Elenco Porte Stampanti");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(::IsWindowVisible(lists[0]));
    const std::string text = guitest::textOf(::GetDlgItem(lists[0], IDC_LISTASTAMPANTI));
    const std::string rule = "-------------------------------------\r\n";
    // The spooler may hold other printers and list them in its own order, so each expected entry
    // is searched for as a block of three lines and the text is not compared as a whole.
    for (const auto& [port, name] : {std::pair<std::string, std::string>{"COM2:", kStampanteKUBE},
                                     {"CUPS:" + SpoolerTestBed::queue(), SpoolerTestBed::queue()}})
        EXPECT_NE(text.find("Port    > " + port + "\r\nPrinter > " + name + "\r\n" + rule), std::string::npos) << text;
    // Choosing the menu entry again must not open a second window; the one already open is then
    // closed through its own button.
    guitest::sendCommand(window, IDM_STAMPA_PORTE);
    EXPECT_EQ(program_->windows("PontixStampantiPorte").size(), 1u);
    guitest::click(::GetDlgItem(lists[0], IDC_CMDCHIUDI));
    EXPECT_TRUE(program_->windows("PontixStampantiPorte").empty());

    guitest::sendCommand(window, IDM_STR_U295);
    const auto tests = program_->windows("PontixTestU295", "TEST Epson TM-U295");
    ASSERT_EQ(tests.size(), 1u);
    ::SendMessageA(::GetDlgItem(tests[0], IDC_TESTROW), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("5"));
    ::PostMessageA(::GetDlgItem(tests[0], IDC_CMDTEST), BM_CLICK, 0, 0);
    // The click above is posted and not sent, because its handler shows a message box and returns
    // only when that is closed. A sent click would block the test here, before it could find the
    // box and press OK.
    HWND box = program_->waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(guitest::textOf(box), "Risultato TEST");
    EXPECT_EQ(guitest::messageBoxText(box).rfind("Al termine della stampa", 0), 0u);
    guitest::click(::GetDlgItem(box, IDOK));
    const auto pdfs = printed(1);
    ASSERT_EQ(pdfs.size(), 1u);
    // Only the row count was filled in, so the width is the one the window opens with, at least
    // the 42 characters looked for here. The ruler counts as the first of the five rows, which
    // makes R05 the last and R06 one too many.
    EXPECT_NE(pdfs[0].text.find("A23456789012345678901234567890123456789012"), std::string::npos) << pdfs[0].text;
    EXPECT_NE(pdfs[0].text.find("R05"), std::string::npos);
    EXPECT_EQ(pdfs[0].text.find("R06"), std::string::npos);
}

}  // namespace
}  // namespace pontix::receipt

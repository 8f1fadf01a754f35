// Receipts and slips through the real spooler: printers that carry the exact names of the
// receipt models print into a cups-pdf queue, and the PDFs are read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/win32/spooler/SpoolerTestBed.h"
#include "platform/win32/Win32Printing.h"
#include "receipt/ConsegnaRicevute.h"
#include "support/FailureHook.h"
#include "support/ProgramLoop.h"
#include "support/TestFolder.h"
#include "support/TestServices.h"

namespace pontix::receipt {
namespace {

using testing::InstalledTestPrinter;
using testing::SpoolerTestBed;

// Counts matches that don't overlap: each search resumes just past the previous match. The word
// needs at least one character, since its length is what moves the search on.
int occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

class ReceiptSpooler : public ::testing::Test, public testing::FailureHook, public testing::TestServices {
protected:
    void SetUp() override {
        REQUIRE_SPOOLER();
        cfg.RF_File = folder / "Ricevuta.txt";
    }

    void ricevuta(const std::string& bytes) { folder.write("Ricevuta.txt", bytes); }
    // The receipt file printed in one go, and gone from its folder.
    void stampa(const std::string& campi) {
        ricevuta(campi);
        testing::runToEnd(clock, printing.LanciaFileRF());
        EXPECT_FALSE(folder.exists("Ricevuta.txt"));
    }
    std::vector<testing::PrintedPdf> pdfs(std::size_t count) { return SpoolerTestBed::waitForPdfs(documentName, count); }
    // A printer of that name, made the receipts' printer, whose jobs go into the queue and
    // leave their PostScript in `keep`.
    std::unique_ptr<InstalledTestPrinter> printerIntoQueue(const char* name) {
        // Points the configuration at the printer before it is installed. Callers hold the
        // returned object and check added() before printing.
        cfg.RF_Stampante = name;
        return std::make_unique<InstalledTestPrinter>(name, testing::pipePortIntoQueue(keep));
    }

    // Comes first because keep and spooler are built from it. Only the first 40 characters of the
    // test's name count, so ATML90ReceiptPrintsBothCopiesOfEveryBlockOnePdfABlock becomes
    // RxATML90ReceiptPrintsBothCopiesOfEveryBloc; two tests alike that far would wait for the same
    // PDFs.
    const std::string documentName =
        "Rx" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).substr(0, 40);
    const std::string keep = SpoolerTestBed::postScriptFolder() + "/" + documentName + ".ps";
    testing::TestFolder folder;
    platform::win32::Win32Printing spooler{documentName};
    // Holds a pointer to spooler, which must therefore be declared earlier and so outlive it.
    core::Context context{services(folder.files(), {.printer = &spooler}), core::SystemPaths{folder.path()}};
    ConfigurazioneRicevute cfg;
    // Built before SetUp and the tests fill in cfg, so they count on later changes to cfg reaching
    // it.
    ConsegnaRicevute printing{context, cfg};
};

TEST_F(ReceiptSpooler, ATML90ReceiptPrintsBothCopiesOfEveryBlockOnePdfABlock) {
    const auto tml90 = printerIntoQueue(kStampanteTML90);
    ASSERT_TRUE(tml90->added()) << ::GetLastError();
    std::string campi = "\"I1 PIZZERIA DA MARIO\"\r\n\"I2 Tavolo 4\"\r\n";
    // Three-digit numbers, 100 to 123, keep any row's name from being part of another's.
    for (int k = 0; k < 24; ++k) campi += std::string("\"RR Articolo") + std::to_string(100 + k) + "   1,00\"\r\n";
    stampa(campi);

    const auto found = pdfs(2);
    ASSERT_EQ(found.size(), 2u);
    // One job a block: both copies of a block share a job and its PDF.
    EXPECT_EQ(testing::postScriptJobs(keep), 2);
    for (const auto& pdf : found) {
        // Two in each PDF, as the heading is repeated on the second block.
        EXPECT_EQ(occurrences(pdf.text, "PIZZERIA DA MARIO"), 2) << pdf.file;
        EXPECT_EQ(occurrences(pdf.text, "Tavolo 4"), 2) << pdf.file;
    }
    for (int k = 0; k < 24; ++k) {
        const std::string row = "Articolo" + std::to_string(100 + k);
        // The first block ends with Articolo122, the 23rd row; Articolo123 is left alone on the
        // second. Each row appears twice, once a copy.
        EXPECT_EQ(occurrences(found[k <= 22 ? 0 : 1].text, row), 2) << row;
        EXPECT_EQ(occurrences(found[k <= 22 ? 1 : 0].text, row), 0) << row;
    }
}

TEST_F(ReceiptSpooler, ASlipOf42FieldsIsTwoJobs) {
    const auto slip = printerIntoQueue(kStampanteTMU295);
    ASSERT_TRUE(slip->added()) << ::GetLastError();
    std::string campi;
    for (int k = 0; k < 42; ++k) campi += "RR Riga" + std::to_string(100 + k) + "\r\n";
    stampa(campi);

    const auto found = pdfs(2);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(testing::postScriptJobs(keep), 2);
    for (int k = 0; k < 42; ++k) {
        const std::string row = "Riga" + std::to_string(100 + k);
        // The first job takes 41 fields, Riga100 to Riga140, and Riga141 goes to the second. A
        // slip has a single copy, hence 1.
        EXPECT_EQ(occurrences(found[k < 41 ? 0 : 1].text, row), 1) << row;
    }
    // The loop looks for each row only where it belongs; this rules out rows of the first job
    // repeated in the second.
    EXPECT_EQ(occurrences(found[1].text, "Riga"), 1);
}

// A printer whose jobs the spooler refuses: the file is set aside once, and the next receipt,
// for a printer that works, prints.
TEST_F(ReceiptSpooler, AReceiptThePrinterRefusedIsSetAsideAndTheNextOnePrints) {
    failures.expect();
    // Installed directly because it needs its own port instead of the queue's, so RF_Stampante is
    // set by hand below.
    const InstalledTestPrinter kube(kStampanteKUBE, "COM2:");
    ASSERT_TRUE(kube.added()) << ::GetLastError();
    cfg.RF_Stampante = kStampanteKUBE;
    ricevuta("\"RR Rifiutata\"\r\n");
    testing::runToEnd(clock, printing.LanciaFileRF());
    // The second run finds no receipt left, and must add neither another set-aside file nor
    // another failure.
    testing::runToEnd(clock, printing.LanciaFileRF());
    EXPECT_FALSE(folder.exists("Ricevuta.txt"));
    EXPECT_EQ(folder.read("Ricevuta.txt.non stampato 1.txt"), "\"RR Rifiutata\"\r\n");
    EXPECT_FALSE(folder.exists("Ricevuta.txt.non stampato 2.txt"));
    EXPECT_EQ(failures.steps, (std::vector<std::string>{"LanciaFileRF: stampa"}));

    const auto tml90 = printerIntoQueue(kStampanteTML90);
    ASSERT_TRUE(tml90->added()) << ::GetLastError();
    ricevuta("\"RR Stampata\"\r\n");
    testing::runToEnd(clock, printing.LanciaFileRF());
    const auto found = pdfs(1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(occurrences(found[0].text, "Stampata"), 2);
    // The refused receipt must not come out with the next one.
    EXPECT_EQ(occurrences(found[0].text, "Rifiutata"), 0);
    EXPECT_FALSE(folder.exists("Ricevuta.txt"));
}

}  // namespace
}  // namespace pontix::receipt

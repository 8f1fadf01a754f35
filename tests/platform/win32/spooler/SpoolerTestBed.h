#pragma once
// The spooler as tests meet it under Wine (tests/integration/cups.sh sets it up): a cups-pdf
// queue listed as a printer, the PDFs it makes read back as text, and printers of any name
// added for a test that print into that queue.
#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Owned.h"

namespace pontix::testing {

// One PDF the queue made, with what the tools beside the spooler read from it.
struct PrintedPdf {
    std::string file;
    std::string text;    // pdftotext -layout
    int pages = 0;       // pdfinfo
    std::string fonts;   // pdffonts
    std::string images;  // pdfimages -list
    std::string boxes;   // pdftotext -bbox
};

class SpoolerTestBed {
public:
    // Empty when the test does not run beside the private spooler.
    static std::string queue();
    // The cups-pdf queue's folder, as a Windows path.
    static std::string pdfFolder();
    static std::string postScriptFolder();  // unix path, for pipe ports

    // The PDFs of the jobs named documentName, in job order, once there are at least count of
    // them (or after a minute, with what there is).
    static std::vector<PrintedPdf> waitForPdfs(const std::string& documentName, std::size_t count);
    // How many PDFs of jobs named documentName there are, finished or not.
    static int pdfFiles(const std::string& documentName);
    // The driver Wine installed for the queue; a printer added with it prints PostScript.
    static std::string queueDriver();
};

// A printer installed for the length of a test: name and port as the test wants them.
class InstalledTestPrinter {
public:
    InstalledTestPrinter(const std::string& name, const std::string& port);
    ~InstalledTestPrinter();
    InstalledTestPrinter(const InstalledTestPrinter&) = delete;
    InstalledTestPrinter& operator=(const InstalledTestPrinter&) = delete;
    bool added() const { return printer_.valid(); }

private:
    platform::win32::OwnedPrinter printer_;
};

// A printer of that name whose jobs go into the cups-pdf queue through a pipe, keeping each
// job's PostScript in postScriptFile (a unix path) as well.
std::string pipePortIntoQueue(const std::string& postScriptFile);

// The print jobs ("%!PS" headers) in a PostScript file that a pipe port appended to.
int postScriptJobs(const std::string& unixPath);

}  // namespace pontix::testing

// Skips the test when it does not run beside the private spooler.
#define REQUIRE_SPOOLER()                                                                  \
    if (::pontix::testing::SpoolerTestBed::queue().empty()) GTEST_SKIP() << "no spooler: run through cups.sh"

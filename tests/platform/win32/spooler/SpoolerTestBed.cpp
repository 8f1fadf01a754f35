/*
 * Finds the test spooler through environment variables and reads its results from files that
 * appear beside each PDF. A test prints under a document name, then waitForPdfs polls the folder
 * for that name and gathers the extracted text, page count, fonts, images and word boxes in job
 * order. Added printers borrow the queue's driver and, given a pipe port, feed the same queue
 * while keeping a PostScript copy to count. Paths are unix paths for the shell behind a port and
 * Windows paths for file access.
 */
#include "SpoolerTestBed.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace pontix::testing {

namespace {

// An unset variable gives an empty string, since a std::string must not be built from null. An
// empty queue name is what makes the tests skip.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Wine's drive Z: is the unix root.
std::string windowsPath(std::string unixPath) {
    // For example, /tmp/out becomes Z:\\tmp\\out.
    std::replace(unixPath.begin(), unixPath.end(), '/', '\\');
    return "Z:" + unixPath;
}

// A file that cannot be opened reads as empty text.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The job number cups-pdf put after the document name ("NAME-job_12.pdf").
int jobNumberOf(const std::string& file) {
    // The last "-job_" counts, in case the document name holds one too. atoi stops at the dot, so
    // "-job_12.pdf" gives 12; a name without the mark gives 0.
    const std::size_t at = file.rfind("-job_");
    return at == std::string::npos ? 0 : std::atoi(file.c_str() + at + 5);
}

std::map<int, std::string> finishedPdfs(const std::string& documentName) {
    // Keyed by number, so job 9 comes before job 10, which sorting by file name would reverse.
    std::map<int, std::string> found;
    WIN32_FIND_DATAA data{};
    // A PDF counts as finished once its .txt exists. The other extracted files are read right
    // after, so they must be there by then.
    const platform::win32::OwnedFind find(
        ::FindFirstFileA((SpoolerTestBed::pdfFolder() + "\\" + documentName + "*.pdf.txt").c_str(), &data));
    if (!find.valid()) return found;
    do {
        std::string name = data.cFileName;
        name.resize(name.size() - 4);  // the PDF itself, without ".txt"
        found.emplace(jobNumberOf(name), name);
    } while (::FindNextFileA(find.get(), &data));
    return found;
}

}  // namespace

std::string SpoolerTestBed::queue() { return environment("PONTIX_CUPS_QUEUE"); }
std::string SpoolerTestBed::pdfFolder() { return windowsPath(environment("PONTIX_PDF_FOLDER")); }
std::string SpoolerTestBed::postScriptFolder() { return environment("PONTIX_PS_FOLDER"); }

std::vector<PrintedPdf> SpoolerTestBed::waitForPdfs(const std::string& documentName, std::size_t count) {
    std::map<int, std::string> found;
    // 600 rounds of 100 ms make the minute's limit.
    for (int tenth = 0; tenth < 600; ++tenth) {
        found = finishedPdfs(documentName);
        if (found.size() >= count) break;
        ::Sleep(100);
    }
    std::vector<PrintedPdf> pdfs;
    for (const auto& [job, name] : found) {
        const std::string path = pdfFolder() + "\\" + name;
        PrintedPdf pdf{name, readFile(path + ".txt"), std::atoi(readFile(path + ".pages").c_str()),
                       readFile(path + ".fonts"), readFile(path + ".images"), readFile(path + ".bbox")};
        pdfs.push_back(std::move(pdf));
    }
    return pdfs;
}

// The pattern ends in .pdf, so extracted files are left out but a PDF still without its text is
// counted.
int SpoolerTestBed::pdfFiles(const std::string& documentName) {
    int count = 0;
    WIN32_FIND_DATAA data{};
    const platform::win32::OwnedFind find(
        ::FindFirstFileA((pdfFolder() + "\\" + documentName + "*.pdf").c_str(), &data));
    if (!find.valid()) return count;
    do {
        ++count;
    } while (::FindNextFileA(find.get(), &data));
    return count;
}

std::string SpoolerTestBed::queueDriver() {
    DWORD needed = 0;
    const std::string name = queue();
    platform::win32::OwnedPrinter printer;
    HANDLE opened = nullptr;
    if (!::OpenPrinterA(const_cast<char*>(name.c_str()), &opened, nullptr)) return {};
    printer.reset(opened);
    ::GetPrinterA(printer.get(), 2, nullptr, 0, &needed);
    // The call before, given no buffer, only reports the size needed. The buffer holds the
    // structure and the strings it points to, so the driver name is copied out before it goes.
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !::GetPrinterA(printer.get(), 2, buffer.data(), needed, &needed)) return {};
    const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    return info->pDriverName != nullptr ? info->pDriverName : "";
}

InstalledTestPrinter::InstalledTestPrinter(const std::string& name, const std::string& port) {
    std::string driver = SpoolerTestBed::queueDriver();
    // Local copies, because the structure takes pointers to writable characters; they must live
    // until AddPrinterA returns.
    std::string printerName = name, portName = port, processor = "WinPrint", datatype = "RAW";
    PRINTER_INFO_2A info{};
    info.pPrinterName = printerName.data();
    info.pPortName = portName.data();
    info.pDriverName = driver.data();
    info.pPrintProcessor = processor.data();
    info.pDatatype = datatype.data();
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    // A failed call returns null, which added() then reports.
    printer_.reset(::AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&info)));
}

InstalledTestPrinter::~InstalledTestPrinter() {
    // Runs before the member is destroyed, while the handle is still open.
    if (printer_.valid()) ::DeletePrinter(printer_.get());
}

std::string pipePortIntoQueue(const std::string& postScriptFile) {
    // tee appends the job to the file and passes it on to lp, which queues its standard input.
    return "|tee -a " + postScriptFile + " | /usr/bin/lp -d " + SpoolerTestBed::queue();
}

int postScriptJobs(const std::string& unixPath) {
    const std::string text = readFile(windowsPath(unixPath));
    int jobs = 0;
    // Each search resumes 4 characters on, past the header just counted.
    for (std::size_t at = text.find("%!PS"); at != std::string::npos; at = text.find("%!PS", at + 4)) ++jobs;
    return jobs;
}

}  // namespace pontix::testing

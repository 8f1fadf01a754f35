// What the soak asks of Wine from outside the program, one command a start:
//
//   pontix_soak_tool addprinter NAME PORT    adds a printer that prints with the queue's driver
//                                            (PONTIX_CUPS_QUEUE), port as given; prints "added"
//   pontix_soak_tool removeprinter NAME      deletes it; prints "removed"
//   pontix_soak_tool probe FOLDER            for the Pontix.exe started from FOLDER: prints
//                                            "handles N gdi N user N" (Windows' own counts)
//   pontix_soak_tool tray FOLDER SECONDS     waits for that program's tray icon; prints the unix
//                                            time in ms when the shell first holds it
//   pontix_soak_tool close FOLDER SECONDS    ends that program the installer's way (its close
//                                            message: the jobs in flight finish first); prints
//                                            "closed MS" once it has ended, or "still running"
//
// The devices' own time, bare: only the system calls each device needs, timed from inside; each
// prints "NAME MS" (or "NAME failed"), and several of them may follow each other in one start,
// so a round of the bench costs one start of Wine; "bare -" reads such lists from standard input,
// one a line, arguments split by tabs, and ends each answer with "done": one process for the whole
// bench, warm as Pontix is after its first jobs:
//   bareserial PORT SETTINGS HEX             opens COMn, sets it up, writes the bytes, closes
//   barespawn PROGRAM JOURNAL                starts the program minimized, until it has added its
//                                            "started ... <unix ms>" line to the journal
//   bareprint PRINTER PSFILE TEXT            prints TEXT's lines (split at "|") on the printer,
//                                            until its PostScript file (a unix path) grows (the
//                                            printer's driver loaded untimed first)
#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>
#include <winspool.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ToolSupport.h"
#include "app/win32/MainWindow.h"
#include "app/win32/TrayIcon.h"
#include "platform/win32/Owned.h"
#include "platform/win32/RunningCopy.h"

namespace {

using pontix::platform::win32::OwnedDc;
using pontix::platform::win32::OwnedFile;
using pontix::platform::win32::OwnedHandle;
using pontix::platform::win32::OwnedPrinter;
using pontix::standin::tabbed;

std::string lowered(std::string text) {
    ::CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The Pontix.exe whose image lies in folder (a Windows path), or 0.
DWORD pontixIn(const std::string& folder) {
    const OwnedFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid()) return 0;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    const std::string wanted = lowered(folder + "\\Pontix.exe");
    for (BOOL more = ::Process32First(snapshot.get(), &entry); more; more = ::Process32Next(snapshot.get(), &entry))
        if (lowered(pontix::platform::win32::imageOfProcess(entry.th32ProcessID)) == wanted) return entry.th32ProcessID;
    return 0;
}

std::string queueDriver(const std::string& queue) {
    HANDLE opened = nullptr;
    if (!::OpenPrinterA(const_cast<char*>(queue.c_str()), &opened, nullptr)) return {};
    const OwnedPrinter printer(opened);
    DWORD needed = 0;
    ::GetPrinterA(printer.get(), 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !::GetPrinterA(printer.get(), 2, buffer.data(), needed, &needed)) return {};
    const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    return info->pDriverName != nullptr ? info->pDriverName : "";
}

int addPrinter(std::string name, std::string port) {
    const char* queue = std::getenv("PONTIX_CUPS_QUEUE");
    std::string driver = queueDriver(queue != nullptr ? queue : "");
    std::string processor = "WinPrint", datatype = "RAW";
    PRINTER_INFO_2A info{};
    info.pPrinterName = name.data();
    info.pPortName = port.data();
    info.pDriverName = driver.data();
    info.pPrintProcessor = processor.data();
    info.pDatatype = datatype.data();
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    const OwnedPrinter added(::AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&info)));
    if (!added.valid()) {
        std::printf("not added: error %lu\n", ::GetLastError());
        return 1;
    }
    std::printf("added\n");
    return 0;
}

int removePrinter(std::string name) {
    PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE opened = nullptr;
    if (!::OpenPrinterA(name.data(), &opened, &access)) {
        std::printf("not found\n");
        return 1;
    }
    const OwnedPrinter printer(opened);
    if (!::DeletePrinter(printer.get())) {
        std::printf("not removed: error %lu\n", ::GetLastError());
        return 1;
    }
    std::printf("removed\n");
    return 0;
}

int probe(const std::string& folder) {
    const DWORD id = pontixIn(folder);
    const OwnedHandle process(id != 0 ? ::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, id) : nullptr);
    if (!process.valid()) {
        std::printf("no process\n");
        return 1;
    }
    DWORD handles = 0;
    ::GetProcessHandleCount(process.get(), &handles);
    std::printf("handles %lu gdi %lu user %lu\n", handles, ::GetGuiResources(process.get(), GR_GDIOBJECTS),
                ::GetGuiResources(process.get(), GR_USEROBJECTS));
    return 0;
}

struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK mainWindowOf(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    char className[64] = {};
    ::GetClassNameA(window, className, sizeof className);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search->process || std::string(className) != "PontixMainWindow") return TRUE;
    search->found = window;
    return FALSE;
}

// Changing nothing succeeds only for an icon the shell holds.
bool trayIconShown(HWND window) {
    NOTIFYICONDATAA data{};
    data.cbSize = pontix::app::kTrayRecordSize;
    data.hWnd = window;
    data.uID = pontix::app::kTrayIconId;
    return ::Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

long long unixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int tray(const std::string& folder, int seconds) {
    const ULONGLONG until = ::GetTickCount64() + 1000ULL * static_cast<ULONGLONG>(seconds);
    while (::GetTickCount64() < until) {
        Search search{pontixIn(folder), nullptr};
        if (search.process != 0) ::EnumWindows(mainWindowOf, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr && trayIconShown(search.found)) {
            std::printf("%lld\n", unixMilliseconds());
            return 0;
        }
        ::Sleep(5);
    }
    std::printf("no tray icon\n");
    return 1;
}

int close(const std::string& folder, int seconds) {
    Search search{pontixIn(folder), nullptr};
    if (search.process != 0) ::EnumWindows(mainWindowOf, reinterpret_cast<LPARAM>(&search));
    const OwnedHandle process(search.process != 0 ? ::OpenProcess(SYNCHRONIZE, FALSE, search.process) : nullptr);
    if (search.found == nullptr || !process.valid()) {
        std::printf("no process\n");
        return 1;
    }
    const ULONGLONG asked = ::GetTickCount64();
    DWORD_PTR answer = 0;
    ::SendMessageTimeoutA(search.found, ::RegisterWindowMessageA(pontix::app::kCloseMessageName), 0, 0, SMTO_NORMAL,
                          30000, &answer);
    if (::WaitForSingleObject(process.get(), 1000 * static_cast<DWORD>(seconds)) != WAIT_OBJECT_0) {
        std::printf("still running\n");
        return 1;
    }
    std::printf("closed %llu\n", ::GetTickCount64() - asked);
    return 0;
}

using pontix::standin::Stopwatch;

int timed(const char* name, bool done, const Stopwatch& watch) {
    if (!done) {
        std::printf("%s failed\n", name);
        return 1;
    }
    std::printf("%s %.2f\n", name, watch.milliseconds());
    return 0;
}

std::string bytesOfHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

bool writeToPort(const std::string& port, const std::string& settings, const std::string& bytes) {
    const std::string device = "\\\\.\\" + port;
    const OwnedFile line(::CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!line.valid()) return false;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(line.get(), &dcb) || !::BuildCommDCBA(settings.c_str(), &dcb) || !::SetCommState(line.get(), &dcb))
        return false;
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 10, 1000};
    if (!::SetCommTimeouts(line.get(), &timeouts)) return false;
    DWORD written = 0;
    return ::WriteFile(line.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

int bareSerial(const std::string& port, const std::string& settings, const std::string& hex) {
    const std::string bytes = bytesOfHex(hex);
    const Stopwatch watch;
    return timed("serial", writeToPort(port, settings, bytes), watch);
}

std::size_t linesIn(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) ++count;
    return count;
}

// The unix ms of the journal's last "started <id> <mode> <unix ms> lines <n>".
long long lastStamp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    last = last.substr(0, last.find(" lines "));
    const std::size_t space = last.find_last_of(' ');
    return space == std::string::npos ? 0 : std::atoll(last.c_str() + space + 1);
}

// Until the driver's own "started" line: the same moment the bench takes from the driver Pontix
// starts. Milliseconds, or -1.
long long spawnOnce(const std::string& program, const std::string& journal) {
    const std::size_t before = linesIn(journal);
    const long long since = unixMilliseconds();
    const OwnedHandle process(pontix::standin::startMinimized(program));
    if (!process.valid()) return -1;
    const ULONGLONG until = ::GetTickCount64() + 30000;
    while (linesIn(journal) <= before && ::GetTickCount64() < until) ::Sleep(1);
    const long long stamp = linesIn(journal) > before ? lastStamp(journal) : 0;
    ::WaitForSingleObject(process.get(), 30000);
    return stamp == 0 ? -1 : stamp - since;
}

int bareSpawn(const std::string& program, const std::string& journal) {
    const long long took = spawnOnce(program, journal);
    if (took < 0) {
        std::printf("spawn failed\n");
        return 1;
    }
    std::printf("spawn %lld\n", took);
    return 0;
}

// Wine's drive Z: is the unix root.
std::string windowsPath(std::string unixPath) {
    for (char& c : unixPath)
        if (c == '/') c = '\\';
    return "Z:" + unixPath;
}

long long sizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool printText(const std::string& printer, const std::string& text) {
    HANDLE opened = nullptr;
    if (!::OpenPrinterA(const_cast<char*>(printer.c_str()), &opened, nullptr)) return false;
    const OwnedPrinter check(opened);
    const OwnedDc dc(::CreateDCA("WINSPOOL", printer.c_str(), nullptr, nullptr));
    if (!dc.valid()) return false;
    pontix::platform::win32::PrintDocument document(dc.get(), "Pontix");
    if (!document.started() || ::StartPage(dc.get()) <= 0) return false;
    std::istringstream lines(text);
    int y = 0;
    for (std::string line; std::getline(lines, line, '|'); y += 40)
        ::TextOutA(dc.get(), 0, y, line.c_str(), static_cast<int>(line.size()));
    return ::EndPage(dc.get()) > 0 && document.end();
}

// Pontix has printed before: the printer driver a first DC loads is loaded before the watch starts.
void loadPrinterDriver(const std::string& printer) {
    const OwnedDc dc(::CreateDCA("WINSPOOL", printer.c_str(), nullptr, nullptr));
}

int barePrint(const std::string& printer, const std::string& postScript, const std::string& text) {
    loadPrinterDriver(printer);
    const std::string kept = windowsPath(postScript);
    const long long before = sizeOf(kept);
    const Stopwatch watch;
    bool printed = printText(printer, text);
    const ULONGLONG until = ::GetTickCount64() + 30000;
    while (printed && sizeOf(kept) <= before && ::GetTickCount64() < until) ::Sleep(1);
    printed = printed && sizeOf(kept) > before;
    return timed("print", printed, watch);
}

// The bare verbs, one after another; each takes its own arguments.
int bareVerbs(const std::vector<std::string>& args) {
    int status = 0;
    for (std::size_t at = 0; at < args.size();) {
        const std::size_t left = args.size() - at - 1;
        if (args[at] == "bareserial" && left >= 3) status |= bareSerial(args[at + 1], args[at + 2], args[at + 3]);
        else if (args[at] == "barespawn" && left >= 2) status |= bareSpawn(args[at + 1], args[at + 2]);
        else if (args[at] == "bareprint" && left >= 3) status |= barePrint(args[at + 1], args[at + 2], args[at + 3]);
        else return 2;
        at += args[at] == "barespawn" ? 3 : 4;
        std::fflush(stdout);
    }
    return status;
}

int bareFromInput() {
    for (std::string line; std::getline(std::cin, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bareVerbs(tabbed(line));
        std::printf("done\n");
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto command = [&](const char* name, std::size_t count) { return args.size() == count && args[0] == name; };
    int status = 2;
    if (command("addprinter", 3)) status = addPrinter(args[1], args[2]);
    else if (command("removeprinter", 2)) status = removePrinter(args[1]);
    else if (command("probe", 2)) status = probe(args[1]);
    else if (command("tray", 3)) status = tray(args[1], std::stoi(args[2]));
    else if (command("close", 3)) status = close(args[1], std::stoi(args[2]));
    else if (command("bare", 2) && args[1] == "-") status = bareFromInput();
    else if (!args.empty() && args[0].rfind("bare", 0) == 0) status = bareVerbs(args);
    else std::fprintf(stderr, "usage: %s addprinter NAME PORT | removeprinter NAME | probe FOLDER | tray FOLDER SECONDS | close FOLDER SECONDS"
                      " | bareserial PORT SETTINGS HEX | barespawn PROGRAM JOURNAL | bareprint PRINTER PSFILE TEXT ...\n", argv[0]);
    std::fflush(stdout);
    return status;
}

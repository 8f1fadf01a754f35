// What the soak asks of Wine from outside the program, one command a start:
//
//   pontix_soak_tool addprinter NAME PORT    adds a printer that prints with the queue's driver
//                                            (PONTIX_CUPS_QUEUE), port as given; prints "added"
//   pontix_soak_tool removeprinter NAME      deletes it; prints "removed"
//   pontix_soak_tool probe FOLDER            for the Pontix.exe started from FOLDER: prints
//                                            "handles N gdi N user N" (Windows' own counts)
//   pontix_soak_tool tray FOLDER SECONDS     waits for that program's tray icon; prints the unix
//                                            time in ms when the shell first holds it
#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>
#include <winspool.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/win32/TrayIcon.h"
#include "platform/win32/Owned.h"

namespace {

using pontix::platform::win32::OwnedFile;
using pontix::platform::win32::OwnedHandle;
using pontix::platform::win32::OwnedPrinter;

std::string lowered(std::string text) {
    ::CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

std::string imageOf(DWORD processId) {
    const OwnedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.valid()) return {};
    char path[MAX_PATH * 2] = {};
    DWORD size = sizeof path;
    if (!::QueryFullProcessImageNameA(process.get(), 0, path, &size)) return {};
    return std::string(path, size);
}

// The Pontix.exe whose image lies in folder (a Windows path), or 0.
DWORD pontixIn(const std::string& folder) {
    const OwnedFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid()) return 0;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    const std::string wanted = lowered(folder + "\\Pontix.exe");
    for (BOOL more = ::Process32First(snapshot.get(), &entry); more; more = ::Process32Next(snapshot.get(), &entry))
        if (lowered(imageOf(entry.th32ProcessID)) == wanted) return entry.th32ProcessID;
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

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto command = [&](const char* name, std::size_t count) { return args.size() == count && args[0] == name; };
    int status = 2;
    if (command("addprinter", 3)) status = addPrinter(args[1], args[2]);
    else if (command("removeprinter", 2)) status = removePrinter(args[1]);
    else if (command("probe", 2)) status = probe(args[1]);
    else if (command("tray", 3)) status = tray(args[1], std::stoi(args[2]));
    else std::fprintf(stderr, "usage: %s addprinter NAME PORT | removeprinter NAME | probe FOLDER | tray FOLDER SECONDS\n", argv[0]);
    std::fflush(stdout);
    return status;
}

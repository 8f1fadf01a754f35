// The devices' own time for the pick-up bench: only the system calls each delivery must make,
// done bare by one warm process (Pontix is warm too after its first jobs). Reads commands from
// standard input, one a line, arguments split by tabs; each answer ends with "done".
//
//   open PORT SETTINGS      opens COMn and sets it up, kept open as Pontix keeps its display's
//   serial HEX              writes the bytes to the open port
//   spawn PROGRAM           starts the program minimized, as the fiscal delivery does, and waits
//                           for it to end
//   print PORT TEXT         finds the printer on PORT and prints TEXT's lines (split at "|") with
//                           the pre-bill's font: one document handed to the spooler
//   burst N PROGRAM JOB OUTBOX INBOX INPUT ANSWER LOG
//                           puts N copies of JOB in OUTBOX, untimed; then for each, as a receipt
//                           goes: takes it closed into INBOX, deletes an earlier ANSWER if one is
//                           there, copies the job to INPUT, starts PROGRAM, waits until its ANSWER
//                           is there, deletes the answer and the inbox file and appends its
//                           history line to LOG; prints "burst MS" for the whole, or "why TEXT"
//                           for the receipt that failed
//
// serial, spawn and print print "at MS" (unix time, fractional ms) just before their first call:
// the bench takes the other end (the first byte on the line, the driver's own start stamp, the
// job in the spooler) from outside, as it does for Pontix.
#include <windows.h>

#include <winspool.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ToolSupport.h"
#include "platform/win32/Owned.h"

namespace {

using pontix::platform::win32::OwnedDc;
using pontix::platform::win32::OwnedFile;
using pontix::platform::win32::OwnedFont;
using pontix::platform::win32::OwnedHandle;
using pontix::platform::win32::PrintDocument;
using pontix::platform::win32::SelectedObject;
using pontix::standin::Stopwatch;
using pontix::standin::tabbed;

double unixMilliseconds() {
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    const unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<double>(ticks - 116444736000000000ULL) / 10000.0;
}

void stamp() { std::printf("at %.3f\n", unixMilliseconds()); }

std::string bytesOfHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

OwnedFile openPort(const std::string& port, const std::string& settings) {
    const std::string device = "\\\\.\\" + port;
    OwnedFile line(::CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 10, 1000};
    if (!line.valid() || !::GetCommState(line.get(), &dcb) || !::BuildCommDCBA(settings.c_str(), &dcb) ||
        !::SetCommState(line.get(), &dcb) || !::SetCommTimeouts(line.get(), &timeouts))
        return OwnedFile();
    return line;
}

bool writeAll(HANDLE line, const std::string& bytes) {
    DWORD written = 0;
    return ::WriteFile(line, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

bool spawn(const std::string& program) {
    stamp();
    const OwnedHandle process(pontix::standin::startMinimized(program));
    return process.valid() && ::WaitForSingleObject(process.get(), 30000) == WAIT_OBJECT_0;
}

std::string upper(std::string text) {
    ::CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The pre-bill's printer is the one on its port, in the system's order.
std::string printerOnPort(const std::string& port) {
    DWORD needed = 0, count = 0;
    ::EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !::EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, buffer.data(),
                                        needed, &needed, &count))
        return {};
    const auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        if (printers[i].pPortName != nullptr && upper(printers[i].pPortName) == upper(port)) return printers[i].pPrinterName;
    return {};
}

bool print(const std::string& port, const std::string& text) {
    stamp();
    const std::string printer = printerOnPort(port);
    const OwnedDc dc(::CreateDCA("WINSPOOL", printer.c_str(), nullptr, nullptr));
    if (printer.empty() || !dc.valid()) return false;
    PrintDocument document(dc.get(), "Pontix");
    if (!document.started() || ::StartPage(dc.get()) <= 0) return false;
    const int height = ::MulDiv(10, ::GetDeviceCaps(dc.get(), LOGPIXELSY), 72);
    const OwnedFont font(::CreateFontA(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                       OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       DEFAULT_PITCH | FF_DONTCARE, "FontA11"));
    const SelectedObject selected(dc.get(), font.get());
    std::istringstream lines(text);
    int y = 0;
    bool printed = true;
    for (std::string line; std::getline(lines, line, '|'); y += height)
        printed = ::TextOutA(dc.get(), 0, y, line.c_str(), static_cast<int>(line.size())) && printed;
    return ::EndPage(dc.get()) > 0 && document.end() && printed;
}

// Taken only once its writer has closed it, as every job is: opened unshared, renamed by handle.
bool takeClosed(const std::string& from, const std::string& to) {
    const OwnedFile file(::CreateFileA(from.c_str(), DELETE | SYNCHRONIZE, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    const std::wstring target(to.begin(), to.end());
    const std::size_t nameAt = offsetof(FILE_RENAME_INFO, FileName);
    std::vector<unsigned char> buffer(nameAt + (target.size() + 1) * sizeof(wchar_t), 0);
    auto* info = new (buffer.data()) FILE_RENAME_INFO{};
    info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::memcpy(buffer.data() + nameAt, target.data(), target.size() * sizeof(wchar_t));
    return ::SetFileInformationByHandle(file.get(), FileRenameInfo, info, static_cast<DWORD>(buffer.size())) != 0;
}

bool appendLine(const std::string& log, const std::string& line) {
    const OwnedFile file(::CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file.valid() && ::WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
           written == line.size();
}

struct Burst {
    std::string program, job, outbox, inbox, input, answer, log;
};

std::string jobName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "\\Scontrino %04d.txt", i);
    return name;
}

constexpr ULONGLONG kAnswerWithinMs = 30000;
// As long as the fiscal delivery tries to delete an answer its driver still holds.
constexpr ULONGLONG kHeldAnswerMs = 5000;

bool entryExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// An answer counts as the fiscal delivery counts it: an ordinary file, not hidden, not a folder.
bool answered(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

template <typename Condition>
bool within(ULONGLONG milliseconds, Condition condition) {
    const ULONGLONG until = ::GetTickCount64() + milliseconds;
    while (!condition()) {
        if (::GetTickCount64() >= until) return false;
        ::Sleep(1);
    }
    return true;
}

// One receipt, as the fiscal delivery must hand it over: an answer left from before goes first
// (looked for, then deleted), so that only this driver's own answer confirms this receipt. What
// went wrong, or empty.
std::string deliverOnce(const Burst& b, int i) {
    const std::string queued = b.inbox + jobName(i);
    if (!takeClosed(b.outbox + jobName(i), queued)) return "not taken into the inbox";
    if (entryExists(b.answer) && !::DeleteFileA(b.answer.c_str())) return "an earlier answer could not be deleted";
    if (!::CopyFileA(queued.c_str(), b.input.c_str(), FALSE)) return "not copied to the driver's input";
    const OwnedHandle process(pontix::standin::startMinimized(b.program));
    if (!process.valid()) return "the driver could not be started";
    if (!within(kAnswerWithinMs, [&] { return answered(b.answer); })) return "no answer from the driver within 30 s";
    if (!within(kHeldAnswerMs, [&] { return ::DeleteFileA(b.answer.c_str()) || !entryExists(b.answer); }))
        return "the answer could not be deleted";
    if (!::DeleteFileA(queued.c_str())) return "not deleted from the inbox";
    if (!appendLine(b.log, "19/12/2026 02:00:00 - Misuratore fiscale - " + jobName(i).substr(1) +
                               " - confermato dal driver\r\n"))
        return "its history line was not written";
    return {};
}

bool burst(int count, const Burst& b) {
    for (int i = 0; i < count; ++i)
        if (!::CopyFileA(b.job.c_str(), (b.outbox + jobName(i)).c_str(), FALSE)) {
            std::printf("why receipt %d of %d could not be put in the outbox\n", i + 1, count);
            return false;
        }
    const Stopwatch watch;
    for (int i = 0; i < count; ++i) {
        const std::string failure = deliverOnce(b, i);
        if (!failure.empty()) {
            std::printf("why receipt %d of %d: %s\n", i + 1, count, failure.c_str());
            return false;
        }
    }
    std::printf("burst %.1f\n", watch.milliseconds());
    return true;
}

}  // namespace

int main() {
    OwnedFile line;
    for (std::string text; std::getline(std::cin, text);) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const std::vector<std::string> w = tabbed(text);
        const auto is = [&](const char* verb, std::size_t arguments) { return w.size() == arguments + 1 && w[0] == verb; };
        bool done = false;
        if (is("open", 2)) {
            line = openPort(w[1], w[2]);
            done = line.valid();
        } else if (is("serial", 1)) {
            const std::string bytes = bytesOfHex(w[1]);
            stamp();
            done = line.valid() && writeAll(line.get(), bytes);
        } else if (is("spawn", 1)) {
            done = spawn(w[1]);
        } else if (is("print", 2)) {
            done = print(w[1], w[2]);
        } else if (is("burst", 8)) {
            done = burst(std::atoi(w[1].c_str()), Burst{w[2], w[3], w[4], w[5], w[6], w[7], w[8]});
        }
        std::printf(done ? "done\n" : "failed\n");
        std::fflush(stdout);
    }
    return 0;
}

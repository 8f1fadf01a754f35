#pragma once
// The reports folder, "Rapporti\" below the program folder: a report is a minidump (dbghelp's
// MiniDumpWriteDump) named after the local time it was written, "Pontix 2027-01-03 19.04.35.dmp"
// (" (2)" before ".dmp" for another one in the same second; the guardian's report of a hung
// program ends in " bloccato"); only the newest ten are kept, the oldest by name going first.
//
// Everything is made ready when the object is made: writing a report afterwards allocates
// nothing of the program's and takes none of its locks, so a program that is crashing can still
// write one.
#include <windows.h>
#include <dbghelp.h>

#include <cstddef>
#include <string>

#include "platform/Reports.h"

namespace pontix::platform::win32 {

using platform::kReportsFolderName;
inline constexpr int kReportsKept = 10;

// Small text helpers on fixed buffers, for the paths where nothing may be allocated: each keeps
// the text NUL-terminated and cuts what does not fit.
void appendText(char* buffer, std::size_t size, const char* text);
void appendHex(char* buffer, std::size_t size, unsigned long long value, int digits);
void appendDecimal(char* buffer, std::size_t size, unsigned long value, int digits);
// A time as `pattern` lays it out: Y the year (four digits), m d H M S the month, day, hour,
// minute and second (two), any other character as it is: "d/m/Y H:M:S".
void appendTime(char* buffer, std::size_t size, const SYSTEMTIME& time, const char* pattern);

class ReportFolder {
public:
    static constexpr std::size_t kPathSize = MAX_PATH * 2;

    explicit ReportFolder(const std::string& programFolder);
    ReportFolder(const ReportFolder&) = delete;
    ReportFolder& operator=(const ReportFolder&) = delete;

    // Whether dbghelp could be loaded: without it no report can be written.
    bool ready() const { return writeDump_ != nullptr; }
    // A new, empty report file, open for writing, with its name as the log gives it
    // ("Rapporti\Pontix ... .dmp") in `name`; INVALID_HANDLE_VALUE when none could be made.
    HANDLE create(const char* suffix, char (&name)[kPathSize]);
    // Writes the dump of `process` into `file`; `exception` (with the id of the thread it
    // happened on) when it is a crash, nullptr for a picture of a running program.
    bool write(HANDLE file, HANDLE process, DWORD processId, DWORD threadId, EXCEPTION_POINTERS* exception);
    // Deletes a report that could not be written (`name` as `create` gave it).
    void discard(const char (&name)[kPathSize]);
    // Deletes the oldest reports while more than kReportsKept are there.
    void keepNewest();

private:
    char programFolder_[kPathSize] = {};
    char pattern_[kPathSize] = {};  // "<folder>\Rapporti\*.dmp"
    char path_[kPathSize] = {};     // the path being worked on
    char oldest_[kPathSize] = {};
    decltype(::MiniDumpWriteDump)* writeDump_ = nullptr;
};

}  // namespace pontix::platform::win32

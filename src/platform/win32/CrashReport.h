#pragma once
// A crash report every time: an exception nothing handles (on any thread), std::terminate, the C
// runtime's invalid-parameter and abort paths all write a report into "Rapporti\" and one line
// into Pontix.log (the exception's code, its address, the module and the offset in it), then end
// the process at once with the exception's code: no crash dialog of the system, no debugger of
// Wine's, nothing waiting for a person.
//
// The report is written by a thread of its own, made at start and waiting for a crash: the
// crashing thread may hold a lock, or have no stack left, so it only hands its exception over
// and waits a bounded time. Everything the writer needs (dbghelp, the paths, the buffers) is
// made ready at start.
#include <cstddef>
#include <cstdint>
#include <string>

namespace pontix::platform::win32 {

// Once, as the process's first step.
void installCrashReport(const std::string& programFolder);

// What describeCrash needs to know of the exe: its name, where it lies and where its symbol
// file places it. installCrashReport does it.
void prepareCrashDescription();

// The text of the log line for a crash, into `line`, allocating nothing: "Arresto anomalo:
// eccezione C0000005 a 0x000000014001A2B3 (Pontix.exe+0x1A2B3), rapporto in Rapporti\...".
// `cause` names a crash that is not an exception (std::terminate), nullptr for an exception;
// `report` is the report's name, empty when none was written. An address in the exe is given as
// its symbol file places it (what addr2line reads), one in another module as it is in memory.
void describeCrash(char* line, std::size_t size, unsigned long code, std::uintptr_t address, const char* cause,
                   const char* report);

}  // namespace pontix::platform::win32

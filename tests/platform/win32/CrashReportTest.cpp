// The crash report: every way of crashing ends the process at once with its code, one line in
// Pontix.log and a minidump in "Rapporti\"; the line names the module and the address the symbol
// file gives; the folder keeps the newest ten.
#include "platform/win32/CrashReport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/win32/Owned.h"
#include "platform/win32/ReportFolder.h"
#include "support/TestFolder.h"

namespace pontix::platform::win32 {
namespace {

using testing::TestFolder;

// Turns the slashes round and gives a path without a drive letter the drive Z:, where Wine shows
// the root of the host's files: "/build/crash.exe" becomes "Z:\build\crash.exe", while
// "C:/build/crash.exe" only has its slashes changed.
std::string windowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path.size() > 1 && path[1] == ':' ? path : "Z:" + path;
}

// Lists every entry of the folder, subfolders and files that are no reports included. The error
// code keeps a missing folder from throwing: the list is then empty and the caller's count check
// fails. Sorted, because a directory gives its entries in no set order.
std::vector<std::string> reportsIn(TestFolder& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.native("Rapporti"), error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One way of crashing. The kind is both the argument handed to the crashing program and the name
// of the test case; the code is expected as the exit status; the line is a piece of a regular
// expression, so its parentheses must be escaped.
struct Crash {
    const char* kind;
    DWORD code;
    const char* line;  // how its log line begins, after the time stamp
};

// GoogleTest finds this by its name and prints the kind in messages, instead of the raw bytes of
// the struct.
void PrintTo(const Crash& crash, std::ostream* out) { *out << crash.kind; }

class CrashingProgram : public ::testing::TestWithParam<Crash> {};

// Each ends by itself, without a dialog waiting for anybody, within the bound.
TEST_P(CrashingProgram, EndsAtOnceWithItsCodeALineAndAReport) {
    const Crash& crash = GetParam();
    TestFolder folder;
    // Both paths are quoted because they may hold spaces. With no separate program name given to
    // CreateProcessA, the first quoted part is what gets started.
    std::string commandLine = std::string("\"") + windowsPath(PONTIX_CRASHING_PROGRAM) + "\" \"" + folder.path() + "\" " + crash.kind;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &started));
    // The caller of CreateProcessA has to close both handles; the owners do so even when an ASSERT
    // below leaves the test early.
    const OwnedHandle process(started.hProcess);
    const OwnedHandle thread(started.hThread);
    ASSERT_EQ(::WaitForSingleObject(process.get(), 60000), WAIT_OBJECT_0) << "still running: a dialog waits?";
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, crash.code) << std::hex << code;

    const std::string log = folder.read("Pontix.log");
    // regex_match must cover the whole log, so a second line or anything before the time stamp
    // fails. The address may have 8 to 16 digits, which fits 32-bit and 64-bit builds alike.
    const std::regex line(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d - )" + std::string(crash.line) +
                          R"( a 0x[0-9A-F]{8,16} \([^)]+\+0x[0-9A-F]+\), rapporto in Rapporti\\Pontix \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d\.dmp\r\n$)");
    EXPECT_TRUE(std::regex_match(log, line)) << log;
    const std::vector<std::string> reports = reportsIn(folder);
    ASSERT_EQ(reports.size(), 1u);
    // The log must name the very file that was written, not just one of the right form.
    EXPECT_NE(log.find(reports[0]), std::string::npos);
    // A minidump begins with the four bytes "MDMP", so an empty or foreign file is told apart.
    EXPECT_EQ(folder.read("Rapporti\\" + reports[0]).substr(0, 4), "MDMP");
}

// "fault" and "thread" expect the same code and line, and differ only in the kind passed to the
// program. The lambda makes the kind the end of the test's name, so each kind must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryWay, CrashingProgram,
    ::testing::Values(Crash{"fault", 0xC0000005, "Arresto anomalo: eccezione C0000005"},
                      Crash{"thread", 0xC0000005, "Arresto anomalo: eccezione C0000005"},
                      Crash{"terminate", 0x40000015, R"(Arresto anomalo: std::terminate \(codice 40000015\))"},
                      Crash{"abort", 0x40000015, R"(Arresto anomalo: abort \(codice 40000015\))"},
                      Crash{"parameter", 0xC0000417,
                            R"(Arresto anomalo: parametro non valido nella libreria C \(codice C0000417\))"},
                      Crash{"overflow", 0xC00000FD, "Arresto anomalo: eccezione C00000FD"}),
    [](const ::testing::TestParamInfo<Crash>& info) { return std::string(info.param.kind); });

// Only its address is used, as a place sure to lie inside the test exe.
void codeOfThisTest() {}

// Without a cause the line says "eccezione" and the code; with one, the cause and then "codice"
// and the code. An empty report name gives "rapporto non scritto".
std::string described(unsigned long code, std::uintptr_t address, const char* cause, const char* report) {
    char line[512];
    describeCrash(line, sizeof line, code, address, cause, report);
    return line;
}

TEST(DescribeCrash, NamesTheModuleTheOffsetAndTheAddressAsTheSymbolFileHasIt) {
    prepareCrashDescription();
    const auto exe = reinterpret_cast<std::uintptr_t>(::GetModuleHandleA(nullptr));
    const auto address = reinterpret_cast<std::uintptr_t>(&codeOfThisTest);
    char expected[256];
    // The test exe is linked at the default base of its kind.
    const unsigned long long preferred = sizeof(void*) == 8 ? 0x140000000ULL : 0x400000ULL;
    // The expected address is moved from where the exe was loaded to its default base. Loaded at
    // 0x7FF600000000 with the function at 0x7FF600001230, a 64-bit build expects
    // 0x0000000140001230 and the offset +0x1230. The star takes the width: two digits for each
    // byte of a pointer.
    std::snprintf(expected, sizeof expected,
                  "Arresto anomalo: eccezione C0000005 a 0x%0*llX (pontix_tests.exe+0x%llX), rapporto in Rapporti\\x.dmp",
                  static_cast<int>(sizeof(void*) * 2), preferred + (address - exe),
                  static_cast<unsigned long long>(address - exe));
    EXPECT_EQ(described(0xC0000005, address, nullptr, "Rapporti\\x.dmp"), expected);

    const auto sleep = reinterpret_cast<std::uintptr_t>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "Sleep"));
    std::string inKernel = described(0xC0000005, sleep, nullptr, "");
    // Lower case on both sides, so the case in which the system reports the module's name does not
    // matter.
    std::transform(inKernel.begin(), inKernel.end(), inKernel.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_NE(inKernel.find("(kernel32.dll+0x"), std::string::npos) << inKernel;
    EXPECT_NE(inKernel.find(", rapporto non scritto"), std::string::npos) << inKernel;

    // No module lies at so low an address, so there is no base to move it to: it is printed as it
    // is, filled with zeros to full width.
    EXPECT_EQ(described(0xC0000005, 0x7, nullptr, "Rapporti\\x.dmp"),
              std::string("Arresto anomalo: eccezione C0000005 a 0x") + std::string(sizeof(void*) * 2 - 1, '0') +
                  "7 (fuori dai moduli), rapporto in Rapporti\\x.dmp");
    // The first 52 characters end just after " a ", before the address.
    EXPECT_EQ(described(0x40000015, 0x7, "std::terminate", "").substr(0, 52),
              "Arresto anomalo: std::terminate (codice 40000015) a ");
}

TEST(DescribeCrash, ALineLongerThanItsBufferIsCutAndEnded) {
    prepareCrashDescription();
    char line[24];
    // Filled with 'x' so that a missing end mark is not hidden by zeros already there. Of the 24
    // bytes, 23 hold text and the last ends it.
    std::memset(line, 'x', sizeof line);
    describeCrash(line, sizeof line, 0xC0000005, 0x7, nullptr, "Rapporti\\x.dmp");
    EXPECT_EQ(std::string(line), "Arresto anomalo: eccezi");
}

// Named after the time, one more in the same second gets " (2)"; a hung program's ends in
// " bloccato"; each is a new file, never one written over.
TEST(ReportFolder, NamesEachReportAfterItsTimeAndNeverTakesAName) {
    TestFolder folder;
    ReportFolder reports(folder.path());
    ASSERT_TRUE(reports.ready());
    const std::regex name(R"(Rapporti\\Pontix \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d( bloccato)?( \(\d\))?\.dmp)");
    std::vector<std::string> names;
    for (const char* suffix : {"", "", " bloccato"}) {
        char made[ReportFolder::kPathSize] = {};
        const OwnedFile file(reports.create(suffix, made));
        ASSERT_TRUE(file.valid());
        EXPECT_TRUE(std::regex_match(made, name)) << made;
        names.push_back(made);
    }
    EXPECT_NE(names[0], names[1]);
    // Both made in one second: the second is told apart.
    if (names[0].substr(0, 35) == names[1].substr(0, 35)) {
        // The 35 characters compared are "Rapporti\Pontix " (16) and the date and time down to the
        // second (19). If the clock moved on between the two, the names differ already and no
        // number is expected.
        EXPECT_NE(names[1].find(" (2).dmp"), std::string::npos);
    }
    EXPECT_NE(names[2].find(" bloccato"), std::string::npos);
    EXPECT_EQ(reportsIn(folder).size(), 3u);
}

TEST(ReportFolder, KeepsTheNewestTenAndNothingElseIsTouched) {
    TestFolder folder;
    ASSERT_TRUE(folder.files().createFolder(folder / "Rapporti"));
    // A folder named like the oldest report of all: it would be the first to go if folders were
    // counted.
    ASSERT_TRUE(folder.files().createFolder(folder / "Rapporti\\Pontix 2000-01-01 00.00.00.dmp"));
    folder.write("Rapporti\\note.txt", "note");
    for (int day = 1; day <= 13; ++day) {
        char name[64];
        std::snprintf(name, sizeof name, "Rapporti\\Pontix 2027-01-%02d 10.00.00.dmp", day);
        folder.write(name, "MDMP");
    }
    // The fourteenth report, so the four oldest, of 1 to 4 January, must go. It sorts before the
    // plain one of the same second, because a space comes before a dot.
    folder.write("Rapporti\\Pontix 2027-01-13 10.00.00 bloccato.dmp", "MDMP");
    ReportFolder(folder.path()).keepNewest();
    const std::vector<std::string> left = reportsIn(folder);
    const std::vector<std::string> expected = {
        "Pontix 2000-01-01 00.00.00.dmp",  // a folder, not a report
        "Pontix 2027-01-05 10.00.00.dmp", "Pontix 2027-01-06 10.00.00.dmp", "Pontix 2027-01-07 10.00.00.dmp",
        "Pontix 2027-01-08 10.00.00.dmp", "Pontix 2027-01-09 10.00.00.dmp", "Pontix 2027-01-10 10.00.00.dmp",
        "Pontix 2027-01-11 10.00.00.dmp", "Pontix 2027-01-12 10.00.00.dmp", "Pontix 2027-01-13 10.00.00 bloccato.dmp",
        "Pontix 2027-01-13 10.00.00.dmp", "note.txt"};
    EXPECT_EQ(left, expected);
}

TEST(ReportFolder, WritesAMinidumpOfARunningProgram) {
    TestFolder folder;
    ReportFolder reports(folder.path());
    char name[ReportFolder::kPathSize] = {};
    OwnedFile file(reports.create(" bloccato", name));
    ASSERT_TRUE(file.valid());
    EXPECT_TRUE(reports.write(file.get(), ::GetCurrentProcess(), ::GetCurrentProcessId(), 0, nullptr));
    // Lets go of the file before it is read by name, so the read does not depend on how the handle
    // shares it.
    file.reset();
    EXPECT_EQ(folder.read(name).substr(0, 4), "MDMP");
}

}  // namespace
}  // namespace pontix::platform::win32

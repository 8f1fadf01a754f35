/*
 * Checks how splitDriverCommand cuts a command line into program and arguments, using a table of
 * lines with both expected parts.
 */
#include "fiscal/DriverCommand.h"

#include <gtest/gtest.h>

namespace pontix::fiscal {
namespace {

TEST(DriverCommand, TheProgramEndsAtItsClosingQuoteOrItsExeAndTheRestAreArguments) {
    // Quotes around the program are dropped, those in the arguments kept. Unquoted, the cut comes
    // after .exe in either case, not at the first space: "C:\Program Files\Onda\Onda.EXE  /a b"
    // leaves "/a b". With neither a closing quote nor .exe, everything is the program.
    struct Case {
        const char* commandLine;
        const char* program;
        const char* arguments;
    } cases[] = {
        {"C:\\Programmi\\OndaDriver\\OndaDriver.exe", "C:\\Programmi\\OndaDriver\\OndaDriver.exe", ""},
        {"C:\\Program Files\\Onda Driver\\OndaDriver.exe", "C:\\Program Files\\Onda Driver\\OndaDriver.exe", ""},
        {"  C:\\Driver.exe  ", "C:\\Driver.exe", ""},
        {"\"C:\\Program Files\\Onda\\Onda.exe\"", "C:\\Program Files\\Onda\\Onda.exe", ""},
        {"\"C:\\Program Files\\Onda\\Onda.exe\"  /a \"b c\"", "C:\\Program Files\\Onda\\Onda.exe", "/a \"b c\""},
        {"\"C:\\unterminated\\x.exe", "C:\\unterminated\\x.exe", ""},
        {"C:\\Programmi\\OndaDriver\\OndaDriver.exe /S", "C:\\Programmi\\OndaDriver\\OndaDriver.exe", "/S"},
        {"C:\\Program Files\\Onda\\Onda.EXE  /a b", "C:\\Program Files\\Onda\\Onda.EXE", "/a b"},
        {"C:\\Onda\\Onda", "C:\\Onda\\Onda", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const DriverCommand command = splitDriverCommand(c.commandLine);
        // The streamed command line names the failing row, as the loop runs on after a mismatch.
        EXPECT_EQ(command.program, c.program) << c.commandLine;
        EXPECT_EQ(command.arguments, c.arguments) << c.commandLine;
    }
}

}  // namespace
}  // namespace pontix::fiscal

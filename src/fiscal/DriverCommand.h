#pragma once
// The driver's command line, split into the program to start and its arguments.
#include <string>

namespace pontix::fiscal {

struct DriverCommand {
    std::string program;
    std::string arguments;
};

// A quoted program may be followed by arguments: "C:\Programmi\Onda Driver\OndaDriver.exe" /x.
// Unquoted, the program runs up to the first ".exe" followed by a blank, and the rest are its
// arguments: C:\Programmi\OndaDriver\OndaDriver.exe /S. Without such an ".exe" the whole text
// is one program path, blanks included. Either way a path such as
// C:\Programmi\Onda Driver\OndaDriver.exe can never start C:\Programmi\Onda instead.
DriverCommand splitDriverCommand(const std::string& commandLine);

}  // namespace pontix::fiscal

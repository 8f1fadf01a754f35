#include "fiscal/DriverCommand.h"

#include "core/Valore.h"
#include "platform/AsciiCase.h"

namespace pontix::fiscal {

namespace {

// Where an unquoted program ends: right after the first ".exe" that a blank follows. The split
// depends on the text alone, never on which files exist, so a planted C:\Program.exe cannot
// take the place of C:\Program Files\...\Driver.exe.
std::size_t endOfUnquotedProgram(const std::string& text) {
    static constexpr std::string_view kExe = ".exe ";
    for (std::size_t at = 0; at + kExe.size() <= text.size(); ++at)
        if (platform::equalsIgnoringCase(std::string_view(text).substr(at, kExe.size()), kExe)) return at + 4;
    return std::string::npos;
}

}  // namespace

DriverCommand splitDriverCommand(const std::string& commandLine) {
    const std::string text = core::trimBlanks(commandLine);
    if (text.empty()) return {};
    if (text.front() != '"') {
        const std::size_t end = endOfUnquotedProgram(text);
        if (end == std::string::npos) return {text, ""};
        return {text.substr(0, end), core::trimBlanks(text.substr(end))};
    }
    const std::size_t closing = text.find('"', 1);
    if (closing == std::string::npos) return {text.substr(1), ""};
    return {text.substr(1, closing - 1), core::trimBlanks(text.substr(closing + 1))};
}

}  // namespace pontix::fiscal

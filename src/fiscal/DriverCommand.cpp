#include "fiscal/DriverCommand.h"

#include "core/Valore.h"

namespace pontix::fiscal {

DriverCommand splitDriverCommand(const std::string& commandLine) {
    const std::string text = core::trimBlanks(commandLine);
    if (text.empty() || text.front() != '"') return {text, ""};
    const std::size_t closing = text.find('"', 1);
    if (closing == std::string::npos) return {text.substr(1), ""};
    return {text.substr(1, closing - 1), core::trimBlanks(text.substr(closing + 1))};
}

}  // namespace pontix::fiscal

#pragma once
// The EAN-13 symbol of a number, for printers that offer no bar-code font: the printer draws
// the modules itself, so the code scans whatever the driver lacks.
#include <optional>
#include <string_view>

#include "platform/Printing.h"

namespace pontix::core {

// Twelve digits get their check digit; thirteen are drawn as they are, their last digit
// included. Any other text has no symbol: it prints as plain text.
std::optional<platform::Ean13Symbol> simboloEan13(std::string_view text);

// The check digit of the first twelve digits.
char cifraDiControlloEan13(std::string_view twelveDigits);

}  // namespace pontix::core

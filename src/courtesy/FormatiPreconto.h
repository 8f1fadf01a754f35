#pragma once
// What the pre-bill renderers share: the field-line splitter, the two forms of the courtesy
// port name, the text of an "N2" line and `Sostituisci`. Pure text work, no device.
#include <string>
#include <string_view>
#include <vector>

#include "core/Valore.h"
#include "platform/Locale.h"

namespace pontix::courtesy {

// A field line holds up to this many fields; the ones after them are ignored.
inline constexpr std::size_t kCampiRiga = 6;

// The fields of a field line, split at every "#": an empty line has none, a last "#" opens no
// further field, blanks belong to the field.
std::vector<std::string_view> splitFields(std::string_view line);

// "COM" + the port + ":", whatever the port holds.
std::string strictPortName(const core::Valore& port, platform::NumberFormat numbers);
// The strict form for a port number, otherwise the port name itself + ":".
std::string freePortName(const core::Valore& port, platform::NumberFormat numbers);

// What a "DPT-282" line prints: the text after the first ":" from the fourth character on, or
// the whole line when there is none.
std::string_view testoN2(std::string_view line);

// The text with every occurrence of `search` replaced, left to right, without overlaps.
std::string Sostituisci(std::string_view text, std::string_view search, std::string_view replacement);

}  // namespace pontix::courtesy

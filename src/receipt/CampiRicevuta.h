#pragma once
// The fields of a receipt file, read the way Gestaro writes them: comma-delimited text.
//
// A field ends at a comma or at a line end (CR LF, or a lone CR as everywhere in the system);
// the blanks in front of it are skipped; a field that begins with a double quote runs to the
// next double quote, line ends and commas included, and whatever follows that quote up to the
// next comma or line end is dropped; a quote that never closes runs to the end of the file. An
// empty line is an empty field. Every other byte, NUL included, is kept as it is.
#include <string>
#include <string_view>
#include <vector>

namespace pontix::receipt {

std::vector<std::string> leggiCampi(std::string_view bytes);

// The two parts of a field: the marker in its first two characters and the content from its
// fourth on (the third only separates them). A field too short for either part has it empty.
std::string_view marcatoreDi(std::string_view campo);
std::string_view contenutoDi(std::string_view campo);

}  // namespace pontix::receipt

/*
 * Text helpers for the pre-bill renderers, without state or device access. Some return views into
 * the caller's text, which must outlive them; the others return strings of their own.
 */
#include "courtesy/FormatiPreconto.h"

namespace pontix::courtesy {

namespace {

std::string portText(const core::Valore& port, platform::NumberFormat numbers) {
    return core::trimBlanks(port.toText(numbers));
}

}  // namespace

// "A##B#" gives "A", an empty field and "B". With seven fields the loop stops after six and the
// seventh is dropped, not joined to the sixth.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size() && fields.size() < kCampiRiga) {
        const std::size_t hash = line.find('#', start);
        if (hash == std::string_view::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, hash - start));
        start = hash + 1;
    }
    return fields;
}

std::string strictPortName(const core::Valore& port, platform::NumberFormat numbers) {
    return "COM" + portText(port, numbers) + ":";
}

// The text "3" becomes "COM3:", while "LPT1" becomes "LPT1:". A value that is not text takes the
// "COM" form without being parsed.
std::string freePortName(const core::Valore& port, platform::NumberFormat numbers) {
    const std::string text = portText(port, numbers);
    if (port.kind() != core::Valore::Kind::Text || core::parseNumber(text, numbers))
        return strictPortName(port, numbers);
    return text + ":";
}

// "N2 L:Pane: 2" gives "Pane: 2". In "N2:Pane" the colon is the third character, before the search
// starts, so the whole line is returned.
std::string_view testoN2(std::string_view line) {
    constexpr std::size_t kFourthCharacter = 3;
    const std::size_t colon = line.size() > kFourthCharacter ? line.find(':', kFourthCharacter)
                                                             : std::string_view::npos;
    return colon == std::string_view::npos ? line : line.substr(colon + 1);
}

std::string Sostituisci(std::string_view text, std::string_view search, std::string_view replacement) {
    // An empty search would match at every position without advancing, and the loop would never
    // end.
    if (search.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t found = text.find(search, position);
        if (found == std::string_view::npos) {
            result.append(text.substr(position));
            break;
        }
        result.append(text.substr(position, found - position)).append(replacement);
        position = found + search.size();
    }
    return result;
}

}  // namespace pontix::courtesy

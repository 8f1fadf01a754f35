#pragma once
// How a file name that the system code page cannot hold travels as text. The listing writes each
// character the code page has no byte for as "<hhhh>", its UTF-16 unit in four upper-case hex
// digits. Windows allows neither "<" nor ">" in a name, so the form can be no other file's name:
// the file service reads it back to the very name, and a job found under it is moved, read and
// deleted like any other. Where a person reads the name (logs, history) it shows as the code page
// renders it, "?" for each such character.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pontix::platform {

inline constexpr std::size_t kEscapedUnitLength = 6;  // "<03B1>"

// The UTF-16 unit written at `at`, when an escaped one starts there.
inline std::optional<char16_t> escapedUnitAt(std::string_view text, std::size_t at) {
    if (at + kEscapedUnitLength > text.size() || text[at] != '<' || text[at + kEscapedUnitLength - 1] != '>')
        return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = at + 1; i < at + kEscapedUnitLength - 1; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            value = value * 16 + static_cast<unsigned>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            value = value * 16 + static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
    }
    return static_cast<char16_t>(value);
}

inline std::string escapedUnit(char16_t unit) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "<0000>";
    for (int i = 4; i >= 1; --i, unit = static_cast<char16_t>(unit >> 4)) text[static_cast<std::size_t>(i)] = kDigits[unit & 0xF];
    return text;
}

// The text as a person is shown it: every escaped unit as "?".
inline std::string shownName(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (escapedUnitAt(text, i)) {
            shown += '?';
            i += kEscapedUnitLength;
        } else {
            shown += text[i++];
        }
    }
    return shown;
}

}  // namespace pontix::platform

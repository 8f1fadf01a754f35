#pragma once
// Windows matches the names of files, folders, keys and programs whatever the case of their
// ASCII letters: the one fold for such names. Other bytes (the code page's accented letters)
// stay as they are, as they do for the profile functions.
#include <algorithm>
#include <string>
#include <string_view>

namespace pontix::platform {

constexpr char foldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Names of one file often share a prefix ("MF_", "Display_"): the last letters tell them apart
// sooner.
inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.empty()) return true;
    return foldCase(a.back()) == foldCase(b.back()) &&
           std::equal(a.begin(), a.end() - 1, b.begin(), [](char x, char y) { return foldCase(x) == foldCase(y); });
}

inline bool endsWithIgnoringCase(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && equalsIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

// In the order Windows lists a folder: byte by byte once folded, the bytes unsigned, so a name
// with an accented letter comes after the plain letters.
inline bool lessIgnoringCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(foldCase(x)) < static_cast<unsigned char>(foldCase(y));
    });
}

inline std::string upperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), foldCase);
    return upper;
}

}  // namespace pontix::platform

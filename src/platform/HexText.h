/*
 * Each byte becomes two digits, high nibble first, and reading back accepts only that form: an
 * even count of digits from 0-9 and A-F.
 */
#pragma once
// Bytes as upper-case hexadecimal text, so protected secrets fit in an INI value.
#include <optional>
#include <string>

namespace pontix::platform {

inline std::string toHexText(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Plain char may be signed: without the cast, byte 0xE9 would be negative and index before
        // the table.
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xf];
    }
    return hex;
}

inline std::optional<std::string> fromHexText(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = nibble(hex[i]);
        const int low = nibble(hex[i + 1]);
        // One bad digit, lower-case included, refuses the whole text; empty text gives empty
        // bytes.
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

}  // namespace pontix::platform

#include "core/Ean13.h"

#include <algorithm>
#include <string>

namespace pontix::core {

namespace {

// The left-hand codes of the digits 0 to 9, odd parity (set A); a bar is '1'. The even-parity
// code (set B) is the right-hand code read backwards, the right-hand code (set C) is set A
// with bars and spaces swapped.
constexpr std::string_view kSetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                        "0110001", "0101111", "0111011", "0110111", "0001011"};
// Which set each digit of the left half takes, by the first digit, which is not drawn.
constexpr std::string_view kParity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                          "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
constexpr std::string_view kGuard = "101";
constexpr std::string_view kCentre = "01010";

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string setC(int digit) {
    std::string code(kSetA[digit]);
    for (char& module : code) module = module == '1' ? '0' : '1';
    return code;
}

std::string setB(int digit) {
    std::string code = setC(digit);
    std::reverse(code.begin(), code.end());
    return code;
}

void append(std::vector<bool>& modules, std::string_view pattern) {
    for (const char module : pattern) modules.push_back(module == '1');
}

}  // namespace

char cifraDiControlloEan13(std::string_view twelveDigits) {
    int sum = 0;
    for (std::size_t i = 0; i < twelveDigits.size(); ++i)
        sum += (twelveDigits[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::optional<platform::Ean13Symbol> simboloEan13(std::string_view text) {
    if ((text.size() != 12 && text.size() != 13) || !allDigits(text)) return std::nullopt;
    platform::Ean13Symbol symbol;
    symbol.digits = std::string(text);
    if (symbol.digits.size() == 12) symbol.digits += cifraDiControlloEan13(symbol.digits);

    const std::string_view parity = kParity[symbol.digits[0] - '0'];
    symbol.modules.reserve(95);
    append(symbol.modules, kGuard);
    for (std::size_t i = 1; i <= 6; ++i) {
        const int digit = symbol.digits[i] - '0';
        append(symbol.modules, parity[i - 1] == 'A' ? std::string(kSetA[digit]) : setB(digit));
    }
    append(symbol.modules, kCentre);
    for (std::size_t i = 7; i <= 12; ++i) append(symbol.modules, setC(symbol.digits[i] - '0'));
    append(symbol.modules, kGuard);
    return symbol;
}

}  // namespace pontix::core

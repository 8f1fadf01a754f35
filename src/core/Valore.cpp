/*
 * Converts settings between text, numbers and truths. Numbers are held as whole counts of
 * ten-thousandths, so 1.25 is 12500 and no floating point enters. Text is parsed into that scale
 * first, then rounded to 16 bits or compared with zero, and a conversion that cannot be done gives
 * no value instead of throwing.
 */
#include "core/Valore.h"

#include <cstdlib>
#include <limits>

namespace pontix::core {

namespace {

constexpr std::int64_t kScale = 10000;
constexpr int kDecimals = 4;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) { return c == ' '; }

// Rounds a value given in 10^-n units (n > 4 digits kept) to ten-thousandths, halves to even.
std::int64_t roundHalfEven(std::int64_t quotient, std::int64_t remainder, std::int64_t divisor) {
    // Needs a remainder from 0 up to the divisor. For 2.5 the quotient is 2 and twice 5000 equals
    // 10000: a tie, and 2 is even, so it stays 2; 3.5 goes to 4.
    const std::int64_t twice = remainder * 2;
    if (twice > divisor || (twice == divisor && (quotient % 2) != 0)) return quotient + 1;
    return quotient;
}

}  // namespace

std::string trimBlanks(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

Valore Valore::testo(std::string text) {
    Valore v;
    v.kind_ = Kind::Text;
    v.text_ = std::move(text);
    return v;
}

Valore Valore::numero(std::int64_t tenThousandths) {
    Valore v;
    v.kind_ = Kind::Number;
    v.scaled_ = tenThousandths;
    return v;
}

// True is held as -10000, which is -1 in this scale, so it converts to the integer -1 and the text
// "-1".
Valore Valore::intero(bool truth) {
    Valore v;
    v.kind_ = Kind::Whole;
    v.scaled_ = truth ? -kScale : 0;
    return v;
}

std::optional<std::int64_t> parseNumber(const std::string& text, platform::NumberFormat format) {
    const std::string body = trimBlanks(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < body.size() && (body[i] == '-' || body[i] == '+')) {
        negative = body[i] == '-';
        ++i;
    }
    // Checked before each new digit, so that multiplying by ten and adding the digit cannot
    // overflow.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 100;
    std::int64_t whole = 0;
    bool anyDigit = false;
    for (; i < body.size() && body[i] != format.decimalSeparator; ++i) {
        const char c = body[i];
        // Separators are skipped wherever they follow a digit, with no check of the grouping:
        // where '.' separates thousands, "1.5" reads as 15.
        if (c == format.thousandsSeparator && anyDigit) continue;
        if (!isDigit(c)) return std::nullopt;
        if (whole > kLimit) return std::nullopt;
        whole = whole * 10 + (c - '0');
        anyDigit = true;
    }
    std::int64_t fraction = 0;
    std::int64_t divisor = 1;
    std::int64_t beyond = 0;  // digits past the fourth, as remainder of `beyondDivisor`
    std::int64_t beyondDivisor = 1;
    if (i < body.size()) {
        ++i;  // the decimal separator
        for (; i < body.size(); ++i) {
            const char c = body[i];
            if (!isDigit(c)) return std::nullopt;
            anyDigit = true;
            // The first four decimals make the fraction and the next twelve decide the rounding;
            // later ones must still be digits but do not count.
            if (divisor < kScale) {
                fraction = fraction * 10 + (c - '0');
                divisor *= 10;
            } else if (beyondDivisor < 1000000000000LL) {
                beyond = beyond * 10 + (c - '0');
                beyondDivisor *= 10;
            }
        }
    }
    if (!anyDigit) return std::nullopt;
    // Tighter than the limit in the loop: it leaves room for the scaling, the fraction and a
    // rounding step up.
    if (whole > std::numeric_limits<std::int64_t>::max() / kScale - 1) return std::nullopt;
    // Fewer than four decimals are scaled up: "1,25" with a decimal comma has fraction 25 and
    // divisor 100, so 10000 + 25 * 100 = 12500.
    std::int64_t scaled = whole * kScale + fraction * (kScale / divisor);
    // Rounded before the sign is applied, so a number and its negative round alike: 0.00015
    // becomes 2 ten-thousandths, 0.00005 becomes 0.
    scaled = roundHalfEven(scaled, beyond, beyondDivisor);
    return negative ? -scaled : scaled;
}

std::string formatNumber(std::int64_t tenThousandths, platform::NumberFormat format) {
    const bool negative = tenThousandths < 0;
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(tenThousandths)
                                             : static_cast<std::uint64_t>(tenThousandths);
    std::string text = std::to_string(magnitude / kScale);
    std::string fraction = std::to_string(magnitude % kScale);
    // Leading zeros are restored before the trailing ones go: 10500 leaves 500, padded to "0500"
    // and cut to "05", giving 1.05.
    fraction.insert(0, kDecimals - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += format.decimalSeparator + fraction;
    return negative ? "-" + text : text;
}

std::optional<std::int16_t> roundToInt16(std::int64_t tenThousandths) {
    std::int64_t quotient = tenThousandths / kScale;
    std::int64_t remainder = tenThousandths % kScale;
    // For -2.5, quotient -2 and remainder -5000 become -3 and 5000; the tie on an odd quotient
    // then gives -2.
    if (remainder < 0) {  // floor division, so the half-even rule sees a positive remainder
        remainder += kScale;
        --quotient;
    }
    const std::int64_t rounded = roundHalfEven(quotient, remainder, kScale);
    // Tested after rounding: 32767.5 rounds to 32768 and has no result, while -32768.5 rounds to
    // -32768 and fits.
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::string Valore::toText(platform::NumberFormat format) const {
    switch (kind_) {
    case Kind::Text: return text_;
    case Kind::Whole: return scaled_ != 0 ? "-1" : "0";
    case Kind::Number: return formatNumber(scaled_, format);
    }
    return text_;
}

std::optional<std::int16_t> Valore::toInteger(platform::NumberFormat format) const {
    if (kind_ != Kind::Text) return roundToInt16(scaled_);
    const auto number = parseNumber(text_, format);
    if (!number) return std::nullopt;
    return roundToInt16(*number);
}

std::optional<bool> Valore::toTruth(platform::NumberFormat format) const {
    if (kind_ != Kind::Text) return scaled_ != 0;
    const auto number = parseNumber(text_, format);
    if (!number) return std::nullopt;
    return *number != 0;
}

// Checks characters, not whether the text parses: signs, blanks and a leading zero fail, so "0,5"
// does, and so do both truths, written "-1" and "0". Empty text passes.
bool TestoNumerico(const Valore& value) {
    const std::string text = value.kind() == Valore::Kind::Text
                                 ? value.rawText()
                                 : value.toText(platform::kItalianNumbers);
    if (!text.empty() && text.front() == '0') return false;
    for (const char c : text) {
        if (!isDigit(c) && c != '.' && c != ',') return false;
    }
    return true;
}

// A missing value or text of nothing but spaces is empty; a number or a truth never is, not even
// zero.
bool TestoVuoto(const std::optional<Valore>& value) {
    if (!value) return true;
    if (value->kind() != Valore::Kind::Text) return false;
    return trimBlanks(value->rawText()).empty();
}

}  // namespace pontix::core

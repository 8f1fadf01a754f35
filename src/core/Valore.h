#pragma once
// A value of the profile store: text, a fixed-point number with four decimals, or the whole
// numbers -1 (true) and 0 (false). Conversions follow the user's number format; one that
// cannot be done returns nothing, so the caller leaves its field as it was.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Locale.h"

namespace pontix::core {

class Valore {
public:
    enum class Kind { Text, Number, Whole };

    static Valore testo(std::string text);
    // `tenThousandths` is the number times 10 000.
    static Valore numero(std::int64_t tenThousandths);
    static Valore intero(bool truth);  // -1 or 0

    Kind kind() const { return kind_; }
    const std::string& rawText() const { return text_; }
    std::int64_t tenThousandths() const { return scaled_; }

    // Text of the value as the system writes it: shortest decimal form, "-1"/"0", or the text.
    std::string toText(platform::NumberFormat format) const;
    std::optional<std::int16_t> toInteger(platform::NumberFormat format) const;
    std::optional<bool> toTruth(platform::NumberFormat format) const;

    bool operator==(const Valore&) const = default;

private:
    Kind kind_ = Kind::Text;
    std::string text_;
    std::int64_t scaled_ = 0;
};

// Number text in the user's format, such as "1.000,5" in Italy: nothing when it is not one.
// Leading and trailing blanks and a leading sign are accepted.
std::optional<std::int64_t> parseNumber(const std::string& text, platform::NumberFormat format);
std::string formatNumber(std::int64_t tenThousandths, platform::NumberFormat format);
// Rounds to the nearest whole number, halves to the even neighbour; nothing outside 16 bits.
std::optional<std::int16_t> roundToInt16(std::int64_t tenThousandths);

bool TestoNumerico(const Valore& value);
bool TestoVuoto(const std::optional<Valore>& value);

std::string trimBlanks(const std::string& text);

}  // namespace pontix::core

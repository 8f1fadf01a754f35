#pragma once

namespace pontix::platform {

// The user's number format: which of "," and "." is the decimal separator.
struct NumberFormat {
    char decimalSeparator = ',';
    char thousandsSeparator = '.';
};

class Locale {
public:
    virtual ~Locale() = default;
    virtual NumberFormat numberFormat() = 0;
};

class FixedLocale final : public Locale {
public:
    explicit FixedLocale(NumberFormat format) : format_(format) {}
    NumberFormat numberFormat() override { return format_; }

private:
    NumberFormat format_;
};

inline constexpr NumberFormat kItalianNumbers{',', '.'};
inline constexpr NumberFormat kEnglishNumbers{'.', ','};

}  // namespace pontix::platform

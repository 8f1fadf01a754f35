/*
 * Fixes the rules by which a stored value, held as text, as a number or as a whole, turns into an
 * integer, a truth value or text. Numbers are counted in ten-thousandths, so 25000 means 2.5.
 * Conversions that can fail answer with an empty optional, and the number format passed in decides
 * which separator is the decimal one.
 */
#include "core/Valore.h"

#include <gtest/gtest.h>

namespace pontix::core {
namespace {

using platform::kEnglishNumbers;
using platform::kItalianNumbers;

// This is a check of spelling, not of convertibility: "05" and "-1" are refused here although
// toInteger can read such texts. A leading zero is enough for a refusal, even in "0" alone.
TEST(TestoNumerico, AcceptsDigitsAndSeparatorsOnly) {
    struct Case {
        const char* text;
        bool numeric;
    } cases[] = {
        {"", true},       {"9600", true},   {"1.000,5", true}, {"05", false},  {"007", false},
        {"-1", false},    {"COM1", false},  {"0", false},      {"12a", false}, {"1 2", false},
    };
    for (const Case& c : cases) EXPECT_EQ(TestoNumerico(Valore::testo(c.text)), c.numeric) << c.text;
}

// Zero and false are values, so they do not count as blank.
TEST(TestoVuoto, BlankOnlyForMissingOrBlankText) {
    EXPECT_TRUE(TestoVuoto(std::nullopt));
    EXPECT_TRUE(TestoVuoto(Valore::testo("")));
    EXPECT_TRUE(TestoVuoto(Valore::testo("   ")));
    EXPECT_FALSE(TestoVuoto(Valore::testo(" x ")));
    EXPECT_FALSE(TestoVuoto(Valore::numero(0)));
    EXPECT_FALSE(TestoVuoto(Valore::intero(false)));
}

TEST(Valore, ToIntegerRoundsHalvesToEven) {
    struct Case {
        std::int64_t tenThousandths;
        std::optional<std::int16_t> expected;
    } cases[] = {
        {5000, 0},       {15000, 2},      {25000, 2},   {25001, 3},     {-5000, 0},
        {-15000, -2},    {-25000, -2},    {4999, 0},    {327670000, 32767},
        {327675000, std::nullopt},        {-327685000, -32768},         {-327695000, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Valore::numero(c.tenThousandths).toInteger(kItalianNumbers), c.expected)
            << c.tenThousandths;
}

// In the Italian format the point only groups digits and is dropped wherever it stands, so "2.5"
// reads as 25. A second decimal comma makes the text unreadable, and 40000 is a number but too
// large for 16 bits.
TEST(Valore, TextConvertsWhenItReadsAsANumberInTheUsersFormat) {
    struct Case {
        const char* text;
        platform::NumberFormat format;
        std::optional<std::int16_t> integer;
    } cases[] = {
        {"05", kItalianNumbers, 5},      {" 7 ", kItalianNumbers, 7},   {"-3", kItalianNumbers, -3},
        {"2,5", kItalianNumbers, 2},     {"3,5", kItalianNumbers, 4},   {"2.5", kEnglishNumbers, 2},
        {"1.000", kItalianNumbers, 1000}, {"1,000", kEnglishNumbers, 1000},
        {"2.5", kItalianNumbers, 25},    {"", kItalianNumbers, std::nullopt},
        {"abc", kItalianNumbers, std::nullopt}, {"40000", kItalianNumbers, std::nullopt},
        {"1,5,5", kItalianNumbers, std::nullopt}, {"-", kItalianNumbers, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Valore::testo(c.text).toInteger(c.format), c.integer) << c.text;
}

// Text is true or false through its number; a word such as "vero" has no truth value at all.
TEST(Valore, TruthOfNumbersWholesAndText) {
    EXPECT_EQ(Valore::intero(true).toTruth(kItalianNumbers), true);
    EXPECT_EQ(Valore::intero(false).toTruth(kItalianNumbers), false);
    EXPECT_EQ(Valore::numero(10000).toTruth(kItalianNumbers), true);
    EXPECT_EQ(Valore::numero(0).toTruth(kItalianNumbers), false);
    EXPECT_EQ(Valore::testo("-1").toTruth(kItalianNumbers), true);
    EXPECT_EQ(Valore::testo("0").toTruth(kItalianNumbers), false);
    EXPECT_EQ(Valore::testo("").toTruth(kItalianNumbers), std::nullopt);
    EXPECT_EQ(Valore::testo("vero").toTruth(kItalianNumbers), std::nullopt);
}

// Trailing zeros and grouping are left out, and true becomes -1, the form the ini flags use.
TEST(Valore, TextFormIsTheShortestDecimal) {
    EXPECT_EQ(Valore::numero(96000000).toText(kItalianNumbers), "9600");
    EXPECT_EQ(Valore::numero(10005000).toText(kItalianNumbers), "1000,5");
    EXPECT_EQ(Valore::numero(10005000).toText(kEnglishNumbers), "1000.5");
    EXPECT_EQ(Valore::numero(-1250).toText(kItalianNumbers), "-0,125");
    EXPECT_EQ(Valore::intero(true).toText(kItalianNumbers), "-1");
    EXPECT_EQ(Valore::intero(false).toText(kItalianNumbers), "0");
    EXPECT_EQ(Valore::testo(" a ").toText(kItalianNumbers), " a ");
}

// 0,12345 is 1234.5 ten-thousandths, a tie that goes to the even 1234; 0,123451 is just past the
// tie and goes up to 1235. Digits beyond the fifth decimal therefore count. Twenty nines exceed 64
// bits and give no number.
TEST(Valore, NumbersKeepFourDecimalsRoundedHalfToEven) {
    EXPECT_EQ(parseNumber("0,12345", kItalianNumbers), 1234);
    EXPECT_EQ(parseNumber("0,12355", kItalianNumbers), 1236);
    EXPECT_EQ(parseNumber("0,123451", kItalianNumbers), 1235);
    EXPECT_EQ(parseNumber("99999999999999999999", kItalianNumbers), std::nullopt);
}

}  // namespace
}  // namespace pontix::core

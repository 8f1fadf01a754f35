#include "core/Ean13.h"

#include <gtest/gtest.h>

#include <string>

namespace pontix::testing {
namespace {

std::string bars(const platform::Ean13Symbol& symbol) {
    std::string text;
    for (const bool bar : symbol.modules) text += bar ? '1' : '0';
    return text;
}

// Published EAN-13 numbers; the module patterns were put together by hand from the standard's
// tables: guard 101, six left digits in sets A/B by the first digit's parity pattern, centre
// 01010, six right digits in set C, guard 101.
struct Known {
    const char* digits;
    std::string modules;
};

const Known kKnown[] = {
    // First digit 4: parity ABAABB.
    {"4006381333931", std::string("101") + "0001101" "0100111" "0101111" "0111101" "0001001" "0110011" +
                          "01010" + "1000010" "1000010" "1000010" "1110100" "1000010" "1100110" + "101"},
    // First digit 5: parity ABBAAB.
    {"5901234123457", std::string("101") + "0001011" "0100111" "0110011" "0010011" "0111101" "0011101" +
                          "01010" + "1100110" "1101100" "1000010" "1011100" "1001110" "1000100" + "101"},
    // First digit 9 (a book number): parity ABBABA.
    {"9780201379624", std::string("101") + "0111011" "0001001" "0100111" "0010011" "0100111" "0011001" +
                          "01010" + "1000010" "1000100" "1110100" "1010000" "1101100" "1011100" + "101"},
    // First digit 0: the whole left half in set A.
    {"0000000000000", std::string("101") + "0001101" "0001101" "0001101" "0001101" "0001101" "0001101" +
                          "01010" + "1110010" "1110010" "1110010" "1110010" "1110010" "1110010" + "101"},
};

TEST(Ean13Test, KnownNumbersGiveTheirPublishedSymbols) {
    for (const Known& k : kKnown) {
        SCOPED_TRACE(k.digits);
        const auto symbol = core::simboloEan13(k.digits);
        ASSERT_TRUE(symbol);
        EXPECT_EQ(symbol->digits, k.digits);
        ASSERT_EQ(symbol->modules.size(), 95u);
        EXPECT_EQ(bars(*symbol), k.modules);
    }
}

TEST(Ean13Test, TwelveDigitsGetTheirCheckDigit) {
    for (const Known& k : kKnown) {
        const std::string twelve = std::string(k.digits).substr(0, 12);
        SCOPED_TRACE(twelve);
        const auto symbol = core::simboloEan13(twelve);
        ASSERT_TRUE(symbol);
        EXPECT_EQ(symbol->digits, k.digits);
        EXPECT_EQ(bars(*symbol), k.modules);
    }
}

TEST(Ean13Test, ThirteenDigitsAreDrawnWithTheirOwnLastDigit) {
    const auto symbol = core::simboloEan13("4006381333930");
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->digits, "4006381333930");
    EXPECT_EQ(bars(*symbol).substr(85, 7), "1110010") << "the last digit 0 in set C";
}

TEST(Ean13Test, OtherTextsHaveNoSymbol) {
    for (const char* text : {"", "40063813339", "40063813339310", "400638133393A", " 400638133393",
                             // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): split to end the escape
                             "400638133393 ", "4006381-33393", "\xB3" "00638133393"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(core::simboloEan13(text));
    }
}

}  // namespace
}  // namespace pontix::testing

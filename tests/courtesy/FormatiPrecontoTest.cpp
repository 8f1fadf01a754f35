/*
 * Checks the text functions behind the pre-bill on their own, with no printer, port or shared
 * state. Each test walks a table of inputs and expected results, edge cases such as empty text,
 * NUL bytes and overlapping matches among them.
 */
#include "courtesy/FormatiPreconto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pontix::testing {
namespace {

using courtesy::splitFields;
using core::Valore;

std::vector<std::string> fields(std::string_view line) {
    std::vector<std::string> out;
    for (const auto f : splitFields(line)) out.emplace_back(f);
    return out;
}

// A "#" closes a field, so "abc#" is one field and "##" is two empty ones. Six fields are the most
// a line yields: 7 and 8 are dropped from the line of eight.
TEST(FormatiPrecontoTest, FieldLinesSplitAtEveryHash) {
    struct Case {
        std::string line;
        std::vector<std::string> fields;
    } const cases[] = {
        {"abc", {"abc"}},
        {"abc#", {"abc"}},
        {"abc##1", {"abc", "", "1"}},
        {"#1", {"", "1"}},
        {"", {}},
        {"#", {""}},
        {"##", {"", ""}},
        {"  Coperto   2,00 #0# 8", {"  Coperto   2,00 ", "0", " 8"}},
        {"1#2#3#4#5#6#7#8", {"1", "2", "3", "4", "5", "6"}},
        {std::string(40, '#'), {"", "", "", "", "", ""}},
        {std::string("a\0b#\xff", 5), {std::string("a\0b", 3), "\xff"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(fields(c.line), c.fields);
    }
}

// Strict puts COM before any text, free only before digits. A number counts in ten-thousandths, so
// 20000 is port 2.
TEST(FormatiPrecontoTest, PortNamesInTheStrictAndTheFreeForm) {
    struct Case {
        Valore port;
        const char* strict;
        const char* free;
    } const cases[] = {
        {Valore::numero(std::int64_t{2} * 10000), "COM2:", "COM2:"},
        {Valore::testo("2"), "COM2:", "COM2:"},
        {Valore::testo(" 3 "), "COM3:", "COM3:"},
        {Valore::testo("Ne01"), "COMNe01:", "Ne01:"},
        {Valore::testo(" Ne01 "), "COMNe01:", "Ne01:"},
        {Valore::testo("02"), "COM02:", "COM02:"},
        {Valore::testo(""), "COM:", ":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strict);
        EXPECT_EQ(courtesy::strictPortName(c.port, platform::kItalianNumbers), c.strict);
        EXPECT_EQ(courtesy::freePortName(c.port, platform::kItalianNumbers), c.free);
    }
}

// The search starts at index 3: "N2xx:a:b" separates at index 4 and keeps its second colon.
TEST(FormatiPrecontoTest, AnN2LinePrintsWhatFollowsTheFirstColonFromItsFourthCharacter) {
    struct Case {
        const char* line;
        const char* printed;
    } const cases[] = {
        {"N2:Totale", "N2:Totale"},  // a ":" in the third place does not separate
        {"N21:Totale", "Totale"},
        {"N2xx:a:b", "a:b"},
        {"N2", "N2"},
        {"N2x", "N2x"},
        {"N21:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(courtesy::testoN2(c.line), c.printed);
    }
}

// Replaced text is not searched again, so removing the inner marker may leave a new one, as in the
// last row. The literals break after \xA7 because a D would be read as one more hex digit.
TEST(FormatiPrecontoTest, SostituisciReplacesEveryOccurrenceLeftToRight) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
    } const cases[] = {
        {"\xA7" "DTotale\xA7" "D 12,50", "\xA7" "D", "", "Totale 12,50"},
        {"\xA7" "d", "\xA7" "D", "", "\xA7" "d"},
        {"", "\xA7" "D", "", ""},
        {"aaa", "aa", "b", "ba"},
        {"xaax", "a", "aa", "xaaaax"},
        {"\xA7\xA7" "DD", "\xA7" "D", "", "\xA7" "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(courtesy::Sostituisci(c.text, c.search, c.replacement), c.result);
    }
}

}  // namespace
}  // namespace pontix::testing

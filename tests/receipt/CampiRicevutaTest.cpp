// The receipt file's fields: comma-delimited text as Gestaro writes it, bytes as they are.
#include "receipt/CampiRicevuta.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace pontix::receipt {
namespace {

using Campi = std::vector<std::string>;

// `bytes` is a std::string, not a C string, so that a case can hold a NUL. `nome` also becomes the
// test's name.
struct Caso {
    const char* nome;
    std::string bytes;
    Campi campi;
};

// Found by GoogleTest through the argument's namespace, so it must stay beside Caso; a failure
// then shows the case's name.
void PrintTo(const Caso& c, std::ostream* out) { *out << c.nome; }

class LeggiCampi : public ::testing::TestWithParam<Caso> {};

TEST_P(LeggiCampi, GivesTheFieldsOfTheFile) { EXPECT_EQ(leggiCampi(GetParam().bytes), GetParam().campi); }

// A line end closes a field even when nothing is in it: "" gives no field, "\r\n" gives one empty
// field. In "RR A,\r\n" the comma closes "RR A" and the line end closes an empty one. The last
// case passes the length 6, as the string would otherwise stop at its NUL.
const Caso kCasi[] = {
    {"empty file", "", {}},
    {"one line", "RR PANE\r\n", {"RR PANE"}},
    {"last line without its end", "RR PANE", {"RR PANE"}},
    {"quoted line holds its commas", "\"RR COPERTO 2,00\"\r\n", {"RR COPERTO 2,00"}},
    {"unquoted line with a comma is two fields", "RR COPERTO 2,00\r\n", {"RR COPERTO 2", "00"}},
    {"empty line is an empty field", "I1 A\r\n\r\nI1 B\r\n", {"I1 A", "", "I1 B"}},
    {"only an empty line", "\r\n", {""}},
    {"blanks in front are skipped, behind kept", "   RR A  \r\n", {"RR A  "}},
    {"blanks in front of a quote", "  \"RR  A\"\r\n", {"RR  A"}},
    {"text after the closing quote is dropped", "\"RR A\"xyz,RR B\r\n", {"RR A", "RR B"}},
    {"a comma before the line end leaves an empty field", "RR A,\r\nRR B\r\n", {"RR A", "", "RR B"}},
    {"two commas", "a,,b\r\n", {"a", "", "b"}},
    {"a quote runs over line ends", "\"I1 A\r\nI1 B\"\r\nRR C\r\n", {"I1 A\r\nI1 B", "RR C"}},
    {"a quote that never closes runs to the end", "RR A\r\n\"RR B,\r\nRR C", {"RR A", "RR B,\r\nRR C"}},
    {"a lone CR ends a line", "RR A\rRR B", {"RR A", "RR B"}},
    {"a lone LF belongs to the field", "RR A\nRR B\r\n", {"RR A\nRR B"}},
    {"a quote inside an unquoted field is kept", "RR 12\" TV\r\n", {"RR 12\" TV"}},
    {"NUL and high bytes are kept", std::string("RR \0\xa7\xff", 6) + "\r\n", {std::string("RR \0\xa7\xff", 6)}},
};

// Test names may not hold blanks or punctuation, so these become underscores; two cases must still
// differ after that.
INSTANTIATE_TEST_SUITE_P(Casi, LeggiCampi, ::testing::ValuesIn(kCasi), [](const auto& info) {
    std::string name;
    // The cast is needed because isalnum is undefined for a negative char.
    for (const char c : std::string(info.param.nome)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// The third character is skipped whatever it is, a blank or a bar. Shorter fields give what marker
// they have and an empty content.
TEST(Campo, MarkerIsTheFirstTwoCharactersAndContentStartsAtTheFourth) {
    struct Caso {
        const char* campo;
        const char* marcatore;
        const char* contenuto;
    };
    for (const Caso& c : {Caso{"RR PANE", "RR", "PANE"}, Caso{"RR|PANE", "RR", "PANE"}, Caso{"RR ", "RR", ""},
                          Caso{"RR", "RR", ""}, Caso{"R", "R", ""}, Caso{"", "", ""}}) {
        EXPECT_EQ(marcatoreDi(c.campo), c.marcatore) << c.campo;
        EXPECT_EQ(contenutoDi(c.campo), c.contenuto) << c.campo;
    }
}

}  // namespace
}  // namespace pontix::receipt

#pragma once
// The entry functions of the fuzz targets: each takes one input, runs a parser that reads
// outside input on it and checks what must hold for every input. A broken promise throws
// `Failure`; a crash, leak or undefined behaviour is left to the sanitizers. The same functions
// run under libFuzzer and, over the kept inputs, in the ordinary tests.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace pontix::fuzz {

struct Failure : std::logic_error {
    using std::logic_error::logic_error;
};

using Entry = void (*)(std::string_view input);

struct Target {
    std::string_view name;  // also the name of its corpus and regression folders
    Entry run;
};

void iniFile(std::string_view input);
void jobLines(std::string_view input);
void fieldLine(std::string_view input);
void receiptFields(std::string_view input);
void displayFraming(std::string_view input);
void numberText(std::string_view input);
void logLines(std::string_view input);

inline constexpr Target kTargets[] = {
    {"ini", iniFile},
    {"lines", jobLines},
    {"fields", fieldLine},
    {"receipt", receiptFields},
    {"display", displayFraming},
    {"numbers", numberText},
    {"log", logLines},
};

}  // namespace pontix::fuzz

#include "display/ModelliDisplay.h"

namespace pontix::display {

namespace {

// ESC is 1B and CR 0D; a letter right after "\x1b" is a separate literal so it is not read as
// a hexadecimal digit.
constexpr Modello kModelli[] = {
    {"WINCOR-NIXDORF", Porta::Riaperta, "\x1b[1;1H", 20, "\x1b[2;1H", 20, "", false},
    {"ASEM", Porta::ApertaPrimaDelFile, "\x1bQA", 20, "\x1bQB", 20, "\r", false},
    {"KUBE-D", Porta::ApertaDopoIlFile, "", 40, "", 0, "", true},
    {"CD1-01", Porta::ApertaPrimaDelFile, "\x1b" "F A", 20, "\x1b" "F B", 20, "\r", false},
    {"POSLINE", Porta::ApertaPrimaDelFile, "\x1b" "A", 19, "\x1b" "B", 20, "\r", false},
};

}  // namespace

std::span<const Modello> modelliDisplay() { return kModelli; }

const Modello* modelloDi(std::string_view tipo) {
    for (const Modello& modello : kModelli)
        if (modello.nome == tipo) return &modello;
    return nullptr;
}

}  // namespace pontix::display

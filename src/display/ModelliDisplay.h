#pragma once
// The framing of each display model: what precedes and follows the text of each line, how wide
// a line may be, and how the port is held. The display output frames with it, and the virtual
// display of the tools reads frames back with the same table.
#include <cstddef>
#include <span>
#include <string_view>

namespace pontix::display {

enum class Porta {
    Riaperta,             // closed before the file, opened for it, closed after it
    ApertaPrimaDelFile,   // opened when closed, before the file is read; left open
    ApertaDopoIlFile,     // opened when closed, once the file is read; left open
};

struct Modello {
    std::string_view nome;
    Porta porta;
    std::string_view primaRiga;      // sent before the text of line 1
    std::size_t larghezzaPrima;      // line 1 is cut to this many characters
    std::string_view righeSeguenti;  // sent before the text of every later line
    std::size_t larghezzaSeguenti;
    std::string_view fine;  // sent after the text of every line
    bool soloPrimaRiga;
};

// Every display has two rows of this many characters.
inline constexpr std::size_t kColonneDisplay = 20;

std::span<const Modello> modelliDisplay();
// Nothing for a name that is not a model (compared exactly, case included).
const Modello* modelloDi(std::string_view tipo);

}  // namespace pontix::display

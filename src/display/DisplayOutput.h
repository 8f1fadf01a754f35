#pragma once
#include <string>

#include "core/Context.h"

namespace pontix::display {

struct Modello;  // a display model's framing and port handling

// Shows the display file on the customer display: each line framed for the display model,
// written to the display's port, the file deleted, then the display delay.
class DisplayOutput {
public:
    explicit DisplayOutput(core::Context& context) : ctx_(context) {}

    void LanciaFileDLY();

private:
    void mostraFile(const Modello& modello);
    // False when the line stopped taking bytes before the text was sent whole.
    bool scriviRighe(const Modello& modello, const std::string& contenuto);
    void apriSeChiusa();

    core::Context& ctx_;
};

}  // namespace pontix::display

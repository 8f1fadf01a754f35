#include "tools/virtual-display/SchermoVirtuale.h"

namespace pontix::tools {

using display::kColonneDisplay;

// A row command selects its row and puts the cursor at its start. Where the framing ends each
// line (CR), the command shows a whole new row and blanks what the old one had beyond the new
// text; a bare cursor position (no line end) writes over the row and leaves the rest standing.
// Bytes outside a row, and beyond its last column, show nothing.
void SchermoVirtuale::mostra(std::string_view bytes) {
    if (modello_.primaRiga.empty()) {
        mostraSenzaComandi(bytes);
        return;
    }
    inRiga_ = false;
    while (!bytes.empty()) {
        if (bytes.starts_with(modello_.primaRiga)) {
            iniziaRiga(0);
            bytes.remove_prefix(modello_.primaRiga.size());
        } else if (bytes.starts_with(modello_.righeSeguenti)) {
            iniziaRiga(1);
            bytes.remove_prefix(modello_.righeSeguenti.size());
        } else if (!modello_.fine.empty() && bytes.starts_with(modello_.fine)) {
            inRiga_ = false;
            bytes.remove_prefix(modello_.fine.size());
        } else {
            scrivi(bytes.front());
            bytes.remove_prefix(1);
        }
    }
}

// A model without row commands takes its text from the top left corner: the first row, then
// the second, and every frame is a new screen.
void SchermoVirtuale::mostraSenzaComandi(std::string_view bytes) {
    const std::string_view testo = bytes.substr(0, modello_.larghezzaPrima);
    righe_[0] = std::string(testo.substr(0, kColonneDisplay));
    righe_[1] = testo.size() > kColonneDisplay ? std::string(testo.substr(kColonneDisplay, kColonneDisplay)) : "";
}

void SchermoVirtuale::iniziaRiga(std::size_t riga) {
    inRiga_ = true;
    riga_ = riga;
    colonna_ = 0;
    if (!modello_.fine.empty()) righe_[riga].clear();
}

void SchermoVirtuale::scrivi(char carattere) {
    if (!inRiga_ || colonna_ >= kColonneDisplay) return;
    std::string& riga = righe_[riga_];
    if (riga.size() <= colonna_) riga.resize(colonna_ + 1, ' ');
    riga[colonna_++] = carattere;
}

}  // namespace pontix::tools

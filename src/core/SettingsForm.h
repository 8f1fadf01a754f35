#pragma once
// The main window's settings fields as a model: the window mirrors it into real controls and
// forwards the user's edits; the load and save routines and the tests work on it directly.
// Each field is declared by its row (`DescrizioneCampo`), kept by whoever owns the field; the
// program hands the window the rows in groups, one group a device.
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace pontix::core {

enum class TipoCampo {
    Testo,          // text box
    Casella,        // check box, state 0, 1 or 2
    Elenco,         // drop-down list: only its own entries
    ElencoLibero,   // drop-down field: its entries or any typed text
};

// Where a field sits in its group, in the window's units at 100 % scaling: its row, the field
// across the row, and its label (width 0 when it has none beside it).
struct PostoCampo {
    int riga;
    int x, larghezza;
    int xEtichetta = 0, larghezzaEtichetta = 0;
};

// The columns of a group: the labels, the fields, and a second label and field on rows that
// hold two short fields.
inline constexpr int kXEtichetta = 20, kLarghezzaEtichetta = 78;
inline constexpr int kXCampo = 100, kLarghezzaCampo = 193, kLarghezzaCorta = 52;
inline constexpr int kXSecondaEtichetta = 157, kLarghezzaSecondaEtichetta = 55;
inline constexpr int kXSecondoCampo = 214, kLarghezzaSecondoCampo = 79;
// A group's own check box, first in its first row.
inline constexpr int kLarghezzaCasella = 18;

// A field with its label in the label column.
constexpr PostoCampo conEtichetta(int riga, int larghezza = kLarghezzaCampo) {
    return {riga, kXCampo, larghezza, kXEtichetta, kLarghezzaEtichetta};
}
// The second field of a row, with its label.
constexpr PostoCampo secondo(int riga) {
    return {riga, kXSecondoCampo, kLarghezzaSecondoCampo, kXSecondaEtichetta, kLarghezzaSecondaEtichetta};
}

// The tooltip of a port field that takes a COM number or a port's full name.
inline constexpr const char* kTooltipPorta = "se COM indicare solo numero, altrimenti per esteso (es Ne01)";

struct DescrizioneCampo {
    const char* name;
    TipoCampo kind;
    const char* label;       // "" when the field has none
    const char* designText;  // text the field shows until something is loaded
    const char* tooltip;
    bool readOnly;           // shown, but a save does not write it
    PostoCampo posto;
};

// A group of fields as the window frames it: a device's, or the window's own above the frames.
struct GruppoCampi {
    const char* caption;  // the frame's caption
    std::span<const DescrizioneCampo* const> campi;  // in the order of their controls' ids
};

class SettingsForm {
public:
    // A field is known from its first use, showing its design text.
    const std::string& text(const DescrizioneCampo& campo) const { return field(campo).text; }
    // False, leaving the text as it was, when a drop-down list does not hold the text.
    bool setText(const DescrizioneCampo& campo, const std::string& text);
    int state(const DescrizioneCampo& campo) const { return field(campo).state; }
    bool checked(const DescrizioneCampo& campo) const { return state(campo) != 0; }
    void setState(const DescrizioneCampo& campo, int state);
    void setChecked(const DescrizioneCampo& campo, bool checked) { setState(campo, checked ? 1 : 0); }

    const std::vector<std::string>& entries(const DescrizioneCampo& campo) const { return field(campo).entries; }
    void addEntry(const DescrizioneCampo& campo, const std::string& entry);
    void clearEntries(const DescrizioneCampo& campo);

    // Called after every change the model makes, so a window can mirror it.
    void setObserver(std::function<void(const DescrizioneCampo&)> observer) { observer_ = std::move(observer); }

private:
    struct Field {
        std::string text;
        int state = 0;
        std::vector<std::string> entries;
    };
    Field& field(const DescrizioneCampo& campo) const;
    void changed(const DescrizioneCampo& campo);

    // Rows are constants of the program: their addresses tell them apart.
    mutable std::map<const DescrizioneCampo*, Field> fields_;
    std::function<void(const DescrizioneCampo&)> observer_;
};

}  // namespace pontix::core

#pragma once
// The main window's settings fields as a model: the window mirrors it into real controls and
// forwards the user's edits; the load and save routines and the tests work on it directly.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pontix::core {

enum class Campo {
    GestaroDir, chkGestaro,
    DLY_Active, DLY_Type, DLY_com, DLY_Param, DLY_File, DLY_Delay,
    MF_Active, MF_File, MF_FileOutput, MF_Driver, MF_Type, MF_Protocol, MF_Com, MF_Param,
    MF_Buffer, MF_Delay, MF_chkLog,
    RF_Active, RF_Printer, RF_COM, RF_File, RF_Righe,
    Cort_Active, Cort_Printer, Cort_COM, Cort_File, Cort_Logo,
};
inline constexpr std::size_t kNumeroCampi = static_cast<std::size_t>(Campo::Cort_Logo) + 1;

enum class TipoCampo {
    Testo,          // text box
    Casella,        // check box, state 0, 1 or 2
    Elenco,         // drop-down list: only its own entries
    ElencoLibero,   // drop-down field: its entries or any typed text
};

enum class Gruppo { Alto, Display, Misuratore, Ricevute, Preconto };

struct DescrizioneCampo {
    Campo id;
    const char* name;
    TipoCampo kind;
    Gruppo group;
    const char* label;       // "" when the field has none
    const char* designText;  // text the field shows until something is loaded
    const char* tooltip;
    bool readOnly;           // shown, but a save does not write it
};

const char* captionOf(Gruppo group);
std::span<const DescrizioneCampo> descrizioniCampi();
const DescrizioneCampo& descrizione(Campo campo);
std::optional<Campo> campoByName(const std::string& name);

class SettingsForm {
public:
    SettingsForm();

    const std::string& text(Campo campo) const { return field(campo).text; }
    // False, leaving the text as it was, when a drop-down list does not hold the text.
    bool setText(Campo campo, const std::string& text);
    int state(Campo campo) const { return field(campo).state; }
    bool checked(Campo campo) const { return state(campo) != 0; }
    void setState(Campo campo, int state);
    void setChecked(Campo campo, bool checked) { setState(campo, checked ? 1 : 0); }

    const std::vector<std::string>& entries(Campo campo) const { return field(campo).entries; }
    void addEntry(Campo campo, const std::string& entry);
    void clearEntries(Campo campo);

    // Called after every change the model makes, so a window can mirror it.
    void setObserver(std::function<void(Campo)> observer) { observer_ = std::move(observer); }

private:
    struct Field {
        std::string text;
        int state = 0;
        std::vector<std::string> entries;
    };
    Field& field(Campo campo) { return fields_[static_cast<std::size_t>(campo)]; }
    const Field& field(Campo campo) const { return fields_[static_cast<std::size_t>(campo)]; }
    void changed(Campo campo);

    std::array<Field, kNumeroCampi> fields_;
    std::function<void(Campo)> observer_;
};

}  // namespace pontix::core

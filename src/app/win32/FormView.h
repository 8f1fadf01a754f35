#pragma once
// The controls of the main window's client area: the settings fields mirrored from the
// settings form model, their labels and group frames, and the window's buttons. Edits in a
// control are forwarded to the model; every change of the model is shown in its control.
#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/win32/Layout.h"
#include "core/SettingsForm.h"

namespace pontix::app {

int controlId(const core::DescrizioneCampo& campo);
int controlId(Pulsante pulsante);
const core::DescrizioneCampo* campoOfControl(int id);  // nullptr when the id is no field's
std::optional<Pulsante> pulsanteOfControl(int id);

// A single-line field holds no line break: what follows one is dropped, so a pasted text
// cannot add lines to the INI file.
std::string singleLine(const std::string& text);

class FormView {
public:
    explicit FormView(core::SettingsForm& form);
    ~FormView();
    FormView(const FormView&) = delete;
    FormView& operator=(const FormView&) = delete;

    // Creates every control in reading order (the tab order) and shows the model in them.
    void create(HWND parent, HINSTANCE instance);
    void applyLayout(int dpi, HFONT font);
    // A notification from a field control; false when the id is not a field's.
    bool onFieldCommand(int id, int code);
    // Forwards what every field shows, also edits that sent no notification.
    void collectAll();

    // Beside the buttons, until the user next changes a field.
    void showSaveNotice(const std::string& text);
    HWND saveNotice() const { return saveNotice_; }
    // The first field takes the keyboard, its caret after its text: a key pressed at once adds
    // to the text rather than replace it.
    void focusFirstField();

    HWND fieldControl(const core::DescrizioneCampo& campo) const;
    HWND buttonControl(Pulsante pulsante) const { return buttons_[static_cast<std::size_t>(pulsante)]; }

private:
    void createField(const Posto& posto, HWND parent, HINSTANCE instance);
    void createButton(const Posto& posto, HWND parent, HINSTANCE instance);
    void createGroups(HWND parent, HINSTANCE instance);
    void addTooltip(HWND parent, HWND control, const char* text);
    void forward(const core::DescrizioneCampo& campo, bool fromSelection);
    void mirror(const core::DescrizioneCampo& campo);
    void mirrorEntries(const core::DescrizioneCampo& campo);

    // A field's control, label and the entries its list shows, at the field's place in `campi()`.
    struct Controllo {
        HWND field = nullptr;
        HWND label = nullptr;
        std::vector<std::string> shownEntries;
    };
    Controllo* controllo(const core::DescrizioneCampo& campo);

    core::SettingsForm& form_;
    std::vector<Controllo> controls_;
    std::array<HWND, 3> buttons_{};
    std::vector<HWND> groups_;
    HWND tooltip_ = nullptr;
    HWND saveNotice_ = nullptr;
    bool mirroring_ = false;
};

}  // namespace pontix::app

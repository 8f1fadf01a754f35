#include "app/win32/FormView.h"

#include <commctrl.h>

#include <algorithm>

#include "app/win32/resource.h"
#include "core/WhileRunning.h"

namespace pontix::app {

namespace {

using core::DescrizioneCampo;
using core::TipoCampo;

// A field's place among the window's fields; the fields' count for one the window does not hold.
std::size_t indexOf(const DescrizioneCampo& campo) {
    // Fields are matched by address, so a copy of a description is not found and yields the count.
    const auto all = campi();
    return static_cast<std::size_t>(std::find(all.begin(), all.end(), &campo) - all.begin());
}

std::string windowText(HWND control) {
    const int length = ::GetWindowTextLengthA(control);
    if (length <= 0) return {};
    // The extra character takes the terminating null: "abc" needs a buffer of 4 and is cut back to
    // the 3 characters copied. The reported length may exceed the real one, so the copied count
    // decides.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = ::GetWindowTextA(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

std::string listText(HWND combo, LRESULT item) {
    const LRESULT length = ::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
    if (length == CB_ERR) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(item),
                                          reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
    return text;
}

struct ControlClass {
    const char* className;
    DWORD style;
    DWORD exStyle;
};

ControlClass classOf(const core::DescrizioneCampo& d) {
    constexpr DWORD common = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    switch (d.kind) {
    case TipoCampo::Testo:
        return {"EDIT", common | ES_AUTOHSCROLL | (d.readOnly ? ES_READONLY : 0), WS_EX_CLIENTEDGE};
    case TipoCampo::Casella:
        // A check box has no read-only style, so a read-only one is disabled instead.
        return {"BUTTON", common | BS_AUTOCHECKBOX | (d.readOnly ? WS_DISABLED : 0), 0};
    case TipoCampo::Elenco:
        // This style accepts only entries of the list, while the one for ElencoLibero also lets
        // the user type. Neither sorts, so item indexes follow the order of insertion.
        return {"COMBOBOX", common | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
    case TipoCampo::ElencoLibero:
        return {"COMBOBOX", common | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0};
    }
    return {"EDIT", common, WS_EX_CLIENTEDGE};
}

bool isList(TipoCampo kind) { return kind == TipoCampo::Elenco || kind == TipoCampo::ElencoLibero; }

HMENU asMenu(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

void place(HWND control, const Box& box) {
    ::MoveWindow(control, box.x, box.y, box.width, box.height, TRUE);
}

}  // namespace

int controlId(const DescrizioneCampo& campo) { return IDC_CAMPO + static_cast<int>(indexOf(campo)); }
int controlId(Pulsante pulsante) { return IDC_PULSANTE + static_cast<int>(pulsante); }

const DescrizioneCampo* campoOfControl(int id) {
    const auto all = campi();
    // With 10 fields the valid ids run from IDC_CAMPO to IDC_CAMPO + 9; the check comes before the
    // subtraction is used as an index.
    if (id < IDC_CAMPO || id >= IDC_CAMPO + static_cast<int>(all.size())) return nullptr;
    return all[static_cast<std::size_t>(id - IDC_CAMPO)];
}

std::optional<Pulsante> pulsanteOfControl(int id) {
    if (id < IDC_PULSANTE || id >= IDC_PULSANTE + static_cast<int>(descrizioniPulsanti().size()))
        return std::nullopt;
    return static_cast<Pulsante>(id - IDC_PULSANTE);
}

// Without a line break the search gives npos and the whole text is kept; "12\r\n34" becomes "12".
std::string singleLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

// Both vectors get their full size here and are never resized, so the indexes from campi() and
// gruppi() fit from the start.
FormView::FormView(core::SettingsForm& form) : form_(form), controls_(campi().size()), groups_(gruppi().size()) {}

// The observer set in create captures this, so it must go before the view does; the form therefore
// has to outlive the view.
FormView::~FormView() { form_.setObserver(nullptr); }

void FormView::create(HWND parent, HINSTANCE instance) {
    tooltip_ = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                 WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                                 instance, nullptr);
    for (const Posto& posto : posti()) {
        if (posto.campo) createField(posto, parent, instance);
        if (posto.pulsante) createButton(posto, parent, instance);
    }
    saveNotice_ = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX |
                                                         SS_ENDELLIPSIS,
                                    0, 0, 0, 0, parent, asMenu(IDC_NOTA_SALVATAGGIO), instance, nullptr);
    // Last, so the frames lie below the fields they hold.
    createGroups(parent, instance);
    form_.setObserver([this](const DescrizioneCampo& campo) { mirror(campo); });
    for (const DescrizioneCampo* d : campi()) mirror(*d);
}

FormView::Controllo* FormView::controllo(const DescrizioneCampo& campo) {
    const std::size_t i = indexOf(campo);
    return i < controls_.size() ? &controls_[i] : nullptr;
}

HWND FormView::fieldControl(const DescrizioneCampo& campo) const {
    const std::size_t i = indexOf(campo);
    return i < controls_.size() ? controls_[i].field : nullptr;
}

void FormView::createField(const Posto& posto, HWND parent, HINSTANCE instance) {
    const DescrizioneCampo& d = *posto.campo;
    const std::size_t i = indexOf(d);
    Controllo& c = controls_[i];
    // A width of zero means the field has no separate label, and c.label then stays null.
    if (posto.label.width > 0) {
        c.label = ::CreateWindowExA(0, "STATIC", d.label,
                                       WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX,
                                       0, 0, 0, 0, parent, asMenu(IDC_ETICHETTA + static_cast<int>(i)),
                                       instance, nullptr);
    }
    const ControlClass kind = classOf(d);
    // A check box carries its label as its own caption.
    const char* caption = d.kind == TipoCampo::Casella ? d.label : "";
    c.field = ::CreateWindowExA(kind.exStyle, kind.className, caption, kind.style, 0, 0, 0, 0, parent,
                                asMenu(controlId(d)), instance, nullptr);
    if (d.tooltip[0] != '\0') addTooltip(parent, c.field, d.tooltip);
}

void FormView::createButton(const Posto& posto, HWND parent, HINSTANCE instance) {
    const DescrizionePulsante& d = descrizione(*posto.pulsante);
    // The button's id is the index here, so its values must stay within the three places of
    // buttons_.
    buttons_[static_cast<std::size_t>(d.id)] =
        ::CreateWindowExA(0, "BUTTON", d.caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                          0, 0, 0, 0, parent, asMenu(controlId(d.id)), instance, nullptr);
}

void FormView::createGroups(HWND parent, HINSTANCE instance) {
    // The first group is the window's own fields, which have no frame.
    for (std::size_t group = 1; group < groups_.size(); ++group) {
        groups_[group] = ::CreateWindowExA(
            0, "BUTTON", gruppi()[group].caption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX,
            0, 0, 0, 0, parent, asMenu(IDC_GRUPPO + static_cast<int>(group)), instance, nullptr);
    }
}

void FormView::addTooltip(HWND parent, HWND control, const char* text) {
    if (tooltip_ == nullptr || control == nullptr) return;
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // The tool is identified by its window handle, and the tooltip subclasses that control to see
    // the mouse itself, so no message has to be relayed to it.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char*>(text);
    ::SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void FormView::applyLayout(int dpi, HFONT font) {
    const int listRoom = scaled(kDropDownListHeight, dpi);
    for (const Posto& posto : posti()) {
        const Box box = scaled(posto.field, dpi);
        if (posto.pulsante) {
            place(buttons_[static_cast<std::size_t>(*posto.pulsante)], box);
            continue;
        }
        const Controllo& c = controls_[indexOf(*posto.campo)];
        if (c.label != nullptr) place(c.label, scaled(posto.label, dpi));
        if (!isList(posto.campo->kind)) {
            place(c.field, box);
            continue;
        }
        // The closed list is as high as a text box; its open list hangs below.
        ::SendMessageA(c.field, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ::SendMessageA(c.field, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(1, box.height - scaled(6, dpi)));
        place(c.field, {box.x, box.y, box.width, box.height + listRoom});
    }
    for (std::size_t group = 1; group < groups_.size(); ++group) place(groups_[group], scaled(groupBox(group), dpi));
    place(saveNotice_, scaled(saveNoticeBox(), dpi));

    const auto setFont = [font](HWND control) {
        if (control != nullptr) ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    };
    for (const Controllo& c : controls_) {
        setFont(c.field);
        setFont(c.label);
    }
    for (HWND control : buttons_) setFont(control);
    setFont(saveNotice_);
    for (HWND control : groups_) setFont(control);
}

bool FormView::onFieldCommand(int id, int code) {
    const DescrizioneCampo* campo = campoOfControl(id);
    // The result tells whether the id belongs to a field, not whether anything was forwarded: a
    // focus notification from a text field also returns true.
    if (campo == nullptr) return false;
    switch (campo->kind) {
    case TipoCampo::Testo:
        if (code == EN_CHANGE) forward(*campo, false);
        break;
    case TipoCampo::Casella:
        if (code == BN_CLICKED) forward(*campo, false);
        break;
    case TipoCampo::Elenco:
    case TipoCampo::ElencoLibero:
        // When the selection changes, the edit part still holds the old text, so the new text must
        // be read from the list item. While the user types, the edit part is the source.
        if (code == CBN_SELCHANGE) forward(*campo, true);
        if (code == CBN_EDITCHANGE) forward(*campo, false);
        break;
    }
    return true;
}

void FormView::collectAll() {
    for (const DescrizioneCampo* d : campi()) forward(*d, false);
}

void FormView::showSaveNotice(const std::string& text) { ::SetWindowTextA(saveNotice_, text.c_str()); }

void FormView::focusFirstField() {
    for (const Posto& posto : posti()) {
        HWND control = posto.campo ? fieldControl(*posto.campo) : nullptr;
        if (control == nullptr || !::IsWindowEnabled(control)) continue;
        ::SetFocus(control);
        if (posto.campo->kind == TipoCampo::Testo) {
            const int end = ::GetWindowTextLengthA(control);
            ::SendMessageA(control, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
        }
        return;
    }
}

void FormView::forward(const DescrizioneCampo& campo, bool fromSelection) {
    HWND control = fieldControl(campo);
    if (mirroring_ || campo.readOnly || control == nullptr) return;
    const std::string textBefore = form_.text(campo);
    const int stateBefore = form_.state(campo);
    switch (campo.kind) {
    case TipoCampo::Casella:
        form_.setState(campo, static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0)));
        break;
    case TipoCampo::Elenco: {
        // The list holds the model's entries in the model's order.
        const LRESULT item = ::SendMessageA(control, CB_GETCURSEL, 0, 0);
        const auto& entries = form_.entries(campo);
        if (item >= 0 && static_cast<std::size_t>(item) < entries.size())
            form_.setText(campo, entries[static_cast<std::size_t>(item)]);
        break;
    }
    case TipoCampo::ElencoLibero: {
        const LRESULT item = fromSelection ? ::SendMessageA(control, CB_GETCURSEL, 0, 0) : CB_ERR;
        form_.setText(campo, singleLine(item >= 0 ? listText(control, item) : windowText(control)));
        break;
    }
    case TipoCampo::Testo:
        form_.setText(campo, singleLine(windowText(control)));
        break;
    }
    // What the last save did no longer holds once the user has changed a field.
    if (form_.text(campo) != textBefore || form_.state(campo) != stateBefore) showSaveNotice("");
    mirror(campo);
}

void FormView::mirror(const DescrizioneCampo& campo) {
    HWND control = fieldControl(campo);
    if (control == nullptr || mirroring_) return;
    const core::WhileRunning mirroring(mirroring_);
    const std::string& text = form_.text(campo);
    switch (campo.kind) {
    case TipoCampo::Casella:
        ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(form_.state(campo)), 0);
        break;
    case TipoCampo::Elenco: {
        mirrorEntries(campo);
        const auto& entries = form_.entries(campo);
        LRESULT item = -1;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] == text) {
                item = static_cast<LRESULT>(i);
                break;
            }
        }
        if (::SendMessageA(control, CB_GETCURSEL, 0, 0) != item)
            ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        break;
    }
    case TipoCampo::ElencoLibero:
        mirrorEntries(campo);
        if (windowText(control) != text) ::SetWindowTextA(control, text.c_str());
        break;
    case TipoCampo::Testo:
        if (windowText(control) != text) ::SetWindowTextA(control, text.c_str());
        break;
    }
}

void FormView::mirrorEntries(const DescrizioneCampo& campo) {
    const auto& entries = form_.entries(campo);
    // The callers have already found the field's control, so controllo cannot return null here.
    std::vector<std::string>& shown = controllo(campo)->shownEntries;
    // Comparing with the copy of the last fill avoids emptying the list, and with it the edit
    // part, on every keystroke.
    if (shown == entries) return;
    HWND control = fieldControl(campo);
    ::SendMessageA(control, CB_RESETCONTENT, 0, 0);
    // Entries are appended in the model's order, which forward relies on when it uses an item's
    // index to look up the entry.
    for (const std::string& entry : entries)
        ::SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    shown = entries;
}

}  // namespace pontix::app

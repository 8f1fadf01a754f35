// The main window in this process, bound to a whole program on test doubles: its layout at
// every scaling, its controls and their kinds, the mirror of the settings form both ways, and
// the save through its button.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include "app/win32/AboutBox.h"
#include "app/win32/FormView.h"
#include "app/win32/Layout.h"
#include "app/win32/MainWindow.h"
#include "app/win32/RunningCopy.h"
#include "app/win32/TrayIcon.h"
#include "app/win32/WindowChecks.h"
#include "app/win32/resource.h"
#include "core/Impostazioni.h"
#include "core/Version.h"
#include "courtesy/ModuloPreconto.h"
#include "display/ModuloDisplay.h"
#include "fiscal/ModuloMisuratore.h"
#include "receipt/ModuloRicevute.h"
#include "support/World.h"

namespace pontix::app {
namespace {

using core::TipoCampo;

// The boxes of all placed fields and buttons at one scaling, each with a name for the failure
// messages. A placement without a field is a button, so its name comes from the button's
// description.
std::vector<std::pair<std::string, Box>> everyBox(int dpi) {
    std::vector<std::pair<std::string, Box>> boxes;
    for (const Posto& p : posti()) {
        const std::string name = p.campo ? p.campo->name : descrizione(*p.pulsante).name;
        boxes.emplace_back(name, scaled(p.field, dpi));
        // A label of width 0 stands for no label; leaving it out keeps an empty box from being
        // tested as if it were on the window.
        if (p.label.width > 0) boxes.emplace_back(name + " label", scaled(p.label, dpi));
    }
    return boxes;
}

// The field with the keyboard as the user finds it. Another program's window (a test beside
// this one on the same desktop) may take the foreground at any moment; the window then keeps
// the field that had the keyboard and gives it back once it is active again.
HWND keyboardFocusIn(HWND window) {
    // The active window and the focus belong to the calling thread's own queue, so the answer does
    // not depend on which program is in the foreground.
    if (::GetActiveWindow() != window) ::SetActiveWindow(window);
    return ::GetFocus();
}

// The parameter is the dots per inch the layout is scaled to; 96 is 100 percent.
class LayoutAtScaling : public ::testing::TestWithParam<int> {};

TEST_P(LayoutAtScaling, NothingOverlapsOrLeavesTheWindowOrItsGroup) {
    const int dpi = GetParam();
    const Box inner{0, 0, scaled(kInnerWidth, dpi), scaled(innerHeight(), dpi)};
    const Measure measure(dpi);
    const auto boxes = everyBox(dpi);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(inside(boxes[i].second, inner)) << boxes[i].first;
        // Starting at `i + 1` compares each pair once and no box with itself. Labels are in the
        // list too, so a label running into its own field is found.
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlap(boxes[i].second, boxes[j].second)) << boxes[i].first << " / " << boxes[j].first;
    }
    for (const Posto& p : posti()) {
        // Group 0 is the one without a frame: its fields and buttons need only stay inside the
        // window, which the loop above has checked.
        if (p.group == 0) continue;
        Box frame = scaled(groupBox(p.group), dpi);
        // Below the frame's caption and inside its lines.
        const int caption = measure.height();
        // Two pixels come off the left, right and bottom, the caption's height off the top. A
        // frame {8, 38, 313, 200} with a caption 13 high becomes {10, 51, 309, 185}, which ends at
        // 236, two above the frame's 238.
        frame = {frame.x + 2, frame.y + caption, frame.width - 4, frame.height - caption - 2};
        EXPECT_TRUE(inside(scaled(p.field, dpi), frame)) << (p.campo ? p.campo->name : "button");
    }
}

TEST_P(LayoutAtScaling, EveryTextFitsItsControl) {
    const int dpi = GetParam();
    const Measure measure(dpi);
    const int checkBox = scaled(13 + 6, dpi);
    const int buttonPadding = scaled(12, dpi);
    for (const Posto& p : posti()) {
        const Box field = scaled(p.field, dpi);
        // Holds for buttons as well as fields, so it stands before the button branch leaves the
        // loop.
        EXPECT_GE(field.height, measure.height() + scaled(4, dpi));
        if (p.pulsante) {
            const char* caption = descrizione(*p.pulsante).caption;
            EXPECT_LE(measure.width(caption) + buttonPadding, field.width) << caption;
            // A button's placement has no field, so the loop must go on here, before `p.campo` is
            // dereferenced below.
            continue;
        }
        const core::DescrizioneCampo& d = *p.campo;
        // A check box draws its label inside its own box, so the text and the tick share the
        // field's width. Other fields have a separate label box, measured further down.
        if (d.kind == TipoCampo::Casella && d.label[0] != '\0') {
            EXPECT_LE(measure.width(d.label) + checkBox, field.width) << d.label;
        }
        if (p.label.width > 0) {
            EXPECT_LE(measure.width(d.label), scaled(p.label, dpi).width) << d.label;
        }
    }
    // Starts at 1 because group 0 has no frame and an empty caption.
    for (std::size_t group = 1; group < gruppi().size(); ++group) {
        const char* caption = gruppi()[group].caption;
        EXPECT_LE(measure.width(caption) + scaled(20, dpi), scaled(groupBox(group), dpi).width) << caption;
    }
}

TEST_P(LayoutAtScaling, TypicalValuesShowWhole) {
    const int dpi = GetParam();
    const Measure measure(dpi);
    struct Case {
        // A reference, not a copy: the loop below finds the field's placement by comparing
        // addresses.
        const core::DescrizioneCampo& campo;
        const char* value;
    };
    // Text boxes keep a margin; drop-down fields also hold their button.
    for (const Case& c : {Case{display::campi::DLY_Param, "9600,N,8,1"}, Case{fiscal::campi::MF_Param, "9600,N,8,1"},
                          Case{display::campi::DLY_com, "16"}, Case{fiscal::campi::MF_Com, "16"}, Case{fiscal::campi::MF_Delay, "9999"},
                          Case{display::campi::DLY_Delay, "9999"}, Case{receipt::campi::RF_Righe, "41"}, Case{receipt::campi::RF_COM, "Ne01:"},
                          Case{courtesy::campi::Cort_COM, "Ne01:"}}) {
        const bool list = c.campo.kind != TipoCampo::Testo;
        // A plain text box needs only the margin; both kinds of drop-down field add the width of
        // their button.
        const int room = scaled(8, dpi) + (list ? scaled(18, dpi) : 0);
        for (const Posto& p : posti()) {
            // A field with no placement would match nothing here and pass unmeasured; that each
            // field has one is checked by `PlacesEveryFieldAndButtonOnce`.
            if (p.campo == &c.campo) {
                EXPECT_LE(measure.width(c.value) + room, scaled(p.field, dpi).width) << c.value;
            }
        }
    }
}

// These are 100, 125, 150, 175 and 200 percent of 96 dots per inch.
INSTANTIATE_TEST_SUITE_P(From100To200Percent, LayoutAtScaling, ::testing::Values(96, 120, 144, 168, 192));

TEST(Layout, PlacesEveryFieldAndButtonOnce) {
    std::map<std::string, int> seen;
    for (const Posto& p : posti())
        ++seen[p.campo ? p.campo->name : descrizione(*p.pulsante).name];
    // Looking up a missing name adds it to the map with 0, so a field left out fails here by its
    // name.
    for (const core::DescrizioneCampo* d : campi()) EXPECT_EQ(seen[d->name], 1) << d->name;
    for (const DescrizionePulsante& d : descrizioniPulsanti()) EXPECT_EQ(seen[d.name], 1) << d.name;
    // By now the map holds the expected names too, so a larger size means that something was
    // placed under a name neither list has.
    EXPECT_EQ(seen.size(), campi().size() + descrizioniPulsanti().size());
}

// The window's controls, worked out from the fields the program gives, are where, in the order
// and under the ids they have always been: screenshots, tab order and outside tools rely on them.
TEST(Layout, KeepsEveryControlsIdPlaceAndOrder) {
    // An empty `label` means that the control has no label box. Coordinates are those of 96 dots
    // per inch, before scaling.
    struct Atteso {
        const char* name;
        int id;
        Box label, field;
    };
    // The order of the rows is part of what is checked, apart from the ids: MF_Type, 1012, stands
    // before MF_File, 1009. A field inserted in the middle must not renumber the ones after it.
    const Atteso attesi[] = {
        {"GestaroDir", 1000, {8, 8, 150, 21}, {160, 8, 270, 21}},
        {"chkGestaro", 1001, {}, {446, 8, 190, 21}},
        {"DLY_Active", 1002, {}, {18, 58, 18, 21}},
        {"DLY_Type", 1003, {38, 58, 78, 21}, {118, 58, 193, 21}},
        {"DLY_com", 1004, {38, 83, 78, 21}, {118, 83, 52, 21}},
        {"DLY_Param", 1005, {175, 83, 55, 21}, {232, 83, 79, 21}},
        {"DLY_File", 1006, {38, 108, 78, 21}, {118, 108, 193, 21}},
        {"DLY_Delay", 1007, {38, 133, 78, 21}, {118, 133, 52, 21}},
        {"MF_Active", 1008, {}, {339, 58, 18, 21}},
        {"MF_Type", 1012, {359, 58, 78, 21}, {439, 58, 193, 21}},
        {"MF_Protocol", 1013, {359, 83, 78, 21}, {439, 83, 193, 21}},
        {"MF_File", 1009, {359, 108, 78, 21}, {439, 108, 193, 21}},
        {"MF_FileOutput", 1010, {359, 133, 78, 21}, {439, 133, 193, 21}},
        {"MF_Driver", 1011, {359, 158, 78, 21}, {439, 158, 193, 21}},
        {"MF_Com", 1014, {359, 183, 78, 21}, {439, 183, 52, 21}},
        {"MF_Param", 1015, {496, 183, 55, 21}, {553, 183, 79, 21}},
        {"MF_Delay", 1017, {359, 208, 78, 21}, {439, 208, 50, 21}},
        {"MF_Buffer", 1016, {}, {495, 208, 58, 21}},
        {"MF_chkLog", 1018, {}, {555, 208, 77, 21}},
        {"RF_Active", 1019, {}, {18, 264, 18, 21}},
        {"RF_Printer", 1020, {38, 264, 78, 21}, {118, 264, 193, 21}},
        {"RF_COM", 1021, {38, 289, 78, 21}, {118, 289, 52, 21}},
        {"RF_Righe", 1023, {}, {232, 289, 79, 21}},
        {"RF_File", 1022, {38, 314, 78, 21}, {118, 314, 193, 21}},
        {"Cort_Active", 1024, {}, {339, 264, 18, 21}},
        {"Cort_Printer", 1025, {359, 264, 78, 21}, {439, 264, 193, 21}},
        {"Cort_COM", 1026, {359, 289, 78, 21}, {439, 289, 52, 21}},
        {"Cort_Logo", 1028, {}, {496, 289, 80, 21}},
        {"Cort_File", 1027, {359, 314, 78, 21}, {439, 314, 108, 21}},
        {"Command1", 1302, {}, {552, 313, 80, 23}},
        {"cmdSalva", 1300, {}, {364, 352, 170, 26}},
        {"cmdNascondi", 1301, {}, {542, 352, 100, 26}},
    };
    const auto same = [](const Box& a, const Box& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    const auto placed = posti();
    // Must stop the test when it fails, since the loop reads both lists with one index.
    ASSERT_EQ(placed.size(), std::size(attesi));
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Posto& p = placed[i];
        const Atteso& a = attesi[i];
        // Making one side a `std::string` compares the texts; two plain pointers would be compared
        // as addresses.
        EXPECT_EQ(p.campo ? p.campo->name : descrizione(*p.pulsante).name, std::string(a.name)) << i;
        EXPECT_EQ(p.campo ? controlId(*p.campo) : controlId(*p.pulsante), a.id) << a.name;
        EXPECT_TRUE(same(p.label, a.label)) << a.name;
        EXPECT_TRUE(same(p.field, a.field)) << a.name;
        if (p.campo) {
            // The way back from id to field must give the very same description, since it is
            // compared by address.
            EXPECT_EQ(campoOfControl(a.id), p.campo) << a.name;
        }
    }
    const struct {
        const char* caption;
        Box frame;
    } frames[] = {
        {" Configurazione DISPLAY", {8, 38, 313, 200}},
        {" Configurazione MISURATORE FISCALE", {329, 38, 313, 200}},
        {" Configurazione STAMPANTE RICEVUTE FISCALI", {8, 244, 313, 100}},
        {" Configurazione STAMPANTE di PRECONTO", {329, 244, 313, 100}},
    };
    // One more than the frames listed, for group 0, which has none. Hence frame `g - 1` belongs to
    // group `g` below.
    ASSERT_EQ(gruppi().size(), std::size(frames) + 1);
    EXPECT_STREQ(gruppi()[0].caption, "");
    for (std::size_t g = 1; g < gruppi().size(); ++g) {
        EXPECT_STREQ(gruppi()[g].caption, frames[g - 1].caption);
        EXPECT_TRUE(same(groupBox(g), frames[g - 1].frame)) << frames[g - 1].caption;
    }
    EXPECT_EQ(innerHeight(), 391);
    // Field ids run on from `IDC_CAMPO`, so the id just past the last field must give null rather
    // than a read beyond the list.
    EXPECT_EQ(campoOfControl(IDC_CAMPO + static_cast<int>(campi().size())), nullptr);
}

// Left of the buttons, in their row; what it says of a save fits it at every scaling.
TEST(Layout, TheSaveNoticeSitsBesideTheButtonsAndFitsWhatItSays) {
    for (const int dpi : {96, 120, 144, 168, 192}) {
        const Box notice = scaled(saveNoticeBox(), dpi);
        EXPECT_TRUE(inside(notice, {0, 0, scaled(kInnerWidth, dpi), scaled(innerHeight(), dpi)})) << dpi;
        // The placements hold buttons as well as fields, so this keeps the notice clear of both.
        for (const Posto& p : posti()) EXPECT_FALSE(overlap(notice, scaled(p.field, dpi))) << dpi;
        const Measure measure(dpi);
        // The first text is the one a successful save shows; the second is the longer one for a
        // file that cannot be written.
        for (const char* text : {"Configurazione salvata alle 23:59:59",
                                 "NON salvata alle 23:59:59: _Pontix.ini non scrivibile"})
            EXPECT_LE(measure.width(text), notice.width) << text << " at " << dpi;
    }
}

// The width of the label box is what the other tests take as the sign of a label, so it must agree
// with the description: a check box carries its text itself, and an empty label needs no box.
TEST(Layout, FieldsWithoutALabelHaveNoLabelBox) {
    for (const Posto& p : posti()) {
        if (!p.campo) continue;
        const core::DescrizioneCampo& d = *p.campo;
        const bool ownLabel = d.label[0] != '\0' && d.kind != TipoCampo::Casella;
        EXPECT_EQ(p.label.width > 0, ownLabel) << d.name;
    }
}

// Started, then opened as the user opens it: a click on the tray icon.
class Window : public ::testing::Test {
protected:
    // Tests on this fixture begin with the window open and its controls made; `WindowNotYetOpened`
    // replaces this step to begin earlier.
    void SetUp() override {
        start();
        openThroughTray();
    }
    void start() {
        // The unnamed stream is closed at the end of this statement, so the settings are on disk
        // before `load` reads them. Binary mode keeps the line ends as written in `ini`.
        std::ofstream(world.ini(), std::ios::binary) << ini;
        window = std::make_unique<MainWindow>(::GetModuleHandleA(nullptr), "Pontix - Versione 1.0.0");
        ASSERT_TRUE(window->create());
        window->load(world.app, world.cfgRicevute());
    }
    // Sends the window what the shell sends for a left click on the icon. `SendMessageA` returns
    // only once the message is handled, so the window is open when this returns.
    void openThroughTray() {
        ::SendMessageA(window->handle(), WMAPP_NOTIFYCALLBACK, kTrayIconId, WM_LBUTTONUP);
    }

    HWND field(const core::DescrizioneCampo& campo) const { return ::GetDlgItem(window->handle(), controlId(campo)); }
    HWND button(int id) const { return ::GetDlgItem(window->handle(), id); }
    // Setting the text of a single-line edit box makes it notify its parent of a change, as typing
    // does, so the window takes the text into the settings form.
    void type(const core::DescrizioneCampo& campo, const char* text) {
        ::SendMessageA(field(campo), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    std::string key(const char* name) { return world.store().LeggiIni("VARIE", name, "<none>", world.ini()); }

    // Holds only a few keys on purpose of the checks below: a field whose key is missing shows
    // what loading falls back to, such as 50 for MF_Delay.
    std::string ini = "[VARIE]\r\nGestaro_Setting=0\r\nDisplay_Active=-1\r\nDisplay_Delay=9\r\n"
                      "MF_File=C:\\Cassa\\Scontrino.txt\r\nMF_ChkLog=-1\r\n";
    // Declared before `window` so that it is destroyed after it: the window is bound to the
    // program and the settings form that live in here.
    testing::World world;
    std::unique_ptr<MainWindow> window;
};

TEST_F(Window, HasTheCaptionTheInnerSizeAndTheMenusOfTheProgram) {
    HWND main = window->handle();
    EXPECT_EQ(textOf(main), "Pontix - Versione 1.0.0");
    RECT inner{};
    ::GetClientRect(main, &inner);
    const int dpi = dpiOf(main);
    // A client rectangle starts at 0, 0, so its right and bottom edges are the inner width and
    // height.
    EXPECT_EQ(inner.right, scaled(kInnerWidth, dpi));
    EXPECT_EQ(inner.bottom, scaled(innerHeight(), dpi));

    HMENU menu = ::GetMenu(main);
    ASSERT_EQ(::GetMenuItemCount(menu), 3);
    const auto entry = [](HMENU m, int i) {
        char text[64] = {};
        ::GetMenuStringA(m, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        return std::string(text);
    };
    EXPECT_EQ(entry(menu, 0), "File");
    EXPECT_EQ(entry(::GetSubMenu(menu, 0), 0), "Esci");
    EXPECT_EQ(::GetMenuItemID(::GetSubMenu(menu, 0), 0), static_cast<UINT>(IDM_ESCI));
    EXPECT_EQ(entry(menu, 1), "Strumenti");
    EXPECT_EQ(entry(::GetSubMenu(menu, 1), 0), "Epson TM-U295");
    EXPECT_EQ(entry(::GetSubMenu(menu, 1), 1), "Stampanti - Porte");
    EXPECT_EQ(entry(menu, 2), "About");
    // "About" is a command in the bar itself, not a menu that opens: it has no submenu, and so it
    // has an id of its own to compare below.
    EXPECT_EQ(::GetSubMenu(menu, 2), nullptr);
    EXPECT_EQ(::GetMenuItemID(menu, 2), static_cast<UINT>(IDM_ABOUT));
}

TEST_F(Window, MovedToAMonitorOfOtherScalingItLaysItselfOutAgain) {
    HWND main = window->handle();
    // Each pass starts from the scaling the one before left, so the window is laid out from an
    // already changed state and not just once from a fresh one.
    for (const int dpi : {192, 168, 144, 120, 96}) {
        // A window is never made wider than the screen it is on.
        if (scaled(kInnerWidth + 40, dpi) > ::GetSystemMetrics(SM_CXSCREEN)) continue;
        // The size suggested here is not what the checks expect: whatever the message proposes,
        // the inner area must come out as the layout asks.
        RECT suggested{10, 10, 10 + scaled(700, dpi), 10 + scaled(500, dpi)};
        ::SendMessageA(main, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        RECT inner{};
        ::GetClientRect(main, &inner);
        EXPECT_EQ(inner.right, scaled(kInnerWidth, dpi)) << dpi;
        EXPECT_EQ(inner.bottom, scaled(innerHeight(), dpi)) << dpi;
        for (const Posto& p : posti()) {
            if (!p.pulsante) continue;
            HWND control = button(controlId(*p.pulsante));
            RECT r{};
            ::GetWindowRect(control, &r);
            ::MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
            // `r` was read in screen coordinates and then mapped to the window's inner area, where
            // the layout's boxes are measured; only so can the two be compared.
            const Box expected = scaled(p.field, dpi);
            EXPECT_EQ(r.left, expected.x) << dpi;
            EXPECT_EQ(r.top, expected.y) << dpi;
            EXPECT_EQ(r.right - r.left, expected.width) << dpi;
        }
    }
}

TEST_F(Window, ShowsEveryFieldWithItsKindLabelAndGroup) {
    HWND main = window->handle();
    for (const core::DescrizioneCampo* row : campi()) {
        const core::DescrizioneCampo& d = *row;
        HWND control = field(d);
        // Stops the test when the control is missing, as the style and text below are read from
        // this handle.
        ASSERT_NE(control, nullptr) << d.name;
        const LONG_PTR style = ::GetWindowLongPtrA(control, GWL_STYLE);
        switch (d.kind) {
        case TipoCampo::Testo:
            EXPECT_EQ(className(control), "Edit") << d.name;
            EXPECT_EQ((style & ES_READONLY) != 0, d.readOnly) << d.name;
            break;
        case TipoCampo::Casella:
            // The type shares the style value with other flags, so it is masked out before
            // comparing.
            EXPECT_EQ(style & BS_TYPEMASK, BS_AUTOCHECKBOX) << d.name;
            EXPECT_EQ(textOf(control), d.label) << d.name;
            // Buttons have no read-only style as edit boxes do, so a read-only check box is shown
            // disabled.
            EXPECT_EQ(::IsWindowEnabled(control) == FALSE, d.readOnly) << d.name;
            break;
        case TipoCampo::Elenco:
            // The lowest two bits hold the kind of combo box: a list that takes only its entries
            // here, one with an edit box for free text in the next case.
            EXPECT_EQ(style & 3, CBS_DROPDOWNLIST) << d.name;
            break;
        case TipoCampo::ElencoLibero:
            EXPECT_EQ(style & 3, CBS_DROPDOWN) << d.name;
            break;
        }
        // A label sits as far past `IDC_ETICHETTA` as its field past `IDC_CAMPO`: the field at
        // offset 22 has the label at offset 22.
        HWND label = ::GetDlgItem(main, IDC_ETICHETTA + (controlId(d) - IDC_CAMPO));
        if (d.kind != TipoCampo::Casella && d.label[0] != '\0') {
            ASSERT_NE(label, nullptr) << d.name;
            EXPECT_EQ(textOf(label), d.label);
        } else {
            // There must be no control at all, not just an empty one.
            EXPECT_EQ(label, nullptr) << d.name;
        }
    }
    for (std::size_t group = 1; group < gruppi().size(); ++group)
        EXPECT_EQ(textOf(::GetDlgItem(main, IDC_GRUPPO + static_cast<int>(group))), gruppi()[group].caption);
    EXPECT_EQ(textOf(button(IDC_CMDSALVA)), "SALVA CONFIGURAZIONE");
    EXPECT_EQ(textOf(button(IDC_CMDNASCONDI)), "NASCONDI");
    EXPECT_EQ(textOf(button(IDC_COMMAND1)), "Command1");
}

TEST_F(Window, ShowsTheLoadedSettingsTheDesignTextsAndTheReadOnlyValues) {
    EXPECT_EQ(textOf(field(fiscal::campi::MF_File)), "C:\\Cassa\\Scontrino.txt");
    EXPECT_EQ(textOf(field(display::campi::DLY_Delay)), "9");
    // The settings file of this fixture has no MF_Ritardo, so this is the default and not a stored
    // value.
    EXPECT_EQ(textOf(field(fiscal::campi::MF_Delay)), "50");
    // A truth value is stored as -1, as in MF_ChkLog=-1, and shown as a tick.
    EXPECT_EQ(::SendMessageA(field(fiscal::campi::MF_chkLog), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageA(field(core::campi::chkGestaro), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(::SendMessageA(field(display::campi::DLY_Active), BM_GETCHECK, 0, 0), BST_CHECKED);
    // An active display loads its file name, which is not stored here.
    EXPECT_EQ(textOf(field(display::campi::DLY_File)), "");
}

BOOL CALLBACK countChild(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    // Returning TRUE keeps the enumeration going; FALSE would end it after the first child.
    return TRUE;
}

// Counts the children's own children too, such as the edit box inside a combo box. The tests
// therefore compare the number with 0 or with an earlier count, not with the number of fields.
int childrenOf(HWND window) {
    int count = 0;
    ::EnumChildWindows(window, &countChild, reinterpret_cast<LPARAM>(&count));
    return count;
}

class WindowNotYetOpened : public Window {
protected:
    // Stops before the click on the tray icon, leaving the window as it is after a start in the
    // background.
    void SetUp() override { start(); }
};

// A start behind the tray icon makes no controls; the first opening makes them once, showing
// the settings as they are by then.
TEST_F(WindowNotYetOpened, MakesItsControlsWhenFirstOpened) {
    EXPECT_EQ(childrenOf(window->handle()), 0);
    EXPECT_EQ(field(fiscal::campi::MF_File), nullptr);
    // Changed while there is no control to mirror it, so the new text can reach the screen only if
    // the controls are filled from the form when they are made.
    ASSERT_TRUE(world.form().setText(fiscal::campi::MF_File, "C:\\Cassa\\Dopo.txt"));

    openThroughTray();
    EXPECT_TRUE(::IsWindowVisible(window->handle()));
    EXPECT_EQ(textOf(field(fiscal::campi::MF_File)), "C:\\Cassa\\Dopo.txt");
    EXPECT_EQ(textOf(field(display::campi::DLY_Delay)), "9");
    RECT inner{};
    ::GetClientRect(window->handle(), &inner);
    EXPECT_EQ(inner.right, scaled(kInnerWidth, dpiOf(window->handle())));
    // Kept to compare with the count after the window is hidden and opened again: a second set of
    // controls would raise it.
    const int made = childrenOf(window->handle());
    EXPECT_GT(made, 0);

    ::SendMessageA(button(IDC_CMDNASCONDI), BM_CLICK, 0, 0);
    openThroughTray();
    EXPECT_EQ(childrenOf(window->handle()), made);
}

// A second start of the same folder finds the window by the folder's key, however it names the
// folder, and has it shown as a click on the tray icon does; a start of another folder does not.
TEST_F(WindowNotYetOpened, ASecondStartOfItsFolderBringsItUp) {
    // Must come first: a second start finds the window by this mark, and without it both calls
    // below would answer false.
    window->markAsFolderCopy(world.folder.path());
    EXPECT_FALSE(bringUpRunningCopy(world.folder / "Altra cassa"));
    // The trailing backslash spells the same folder differently, which must lead to the same key.
    ASSERT_TRUE(bringUpRunningCopy(world.folder.path() + "\\"));
    // The request waits in this thread's queue, so nothing shows until the loop below dispatches
    // it.
    EXPECT_FALSE(::IsWindowVisible(window->handle())) << "asked, not yet shown";
    MSG message{};
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&message);
    EXPECT_TRUE(::IsWindowVisible(window->handle()));
    EXPECT_EQ(keyboardFocusIn(window->handle()), field(core::campi::GestaroDir));
    // The copy already running is brought up without a message box.
    EXPECT_TRUE(world.messages.shown.empty());
}

// A start behind the tray icon has no menu bar; the first opening brings it, and the window,
// taller by it, still opens in the middle of the screen.
TEST_F(WindowNotYetOpened, GetsItsMenuBarWhenFirstOpenedInTheMiddleOfTheScreen) {
    HWND main = window->handle();
    EXPECT_EQ(::GetMenu(main), nullptr);

    openThroughTray();
    HMENU menu = ::GetMenu(main);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(::GetMenuItemCount(menu), 3);
    RECT area{}, outer{}, inner{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    ::GetWindowRect(main, &outer);
    ::GetClientRect(main, &inner);
    // The menu bar takes its height from the outer window, not from the fields: the inner area is
    // still the layout's.
    EXPECT_EQ(inner.bottom, scaled(innerHeight(), dpiOf(main)));
    // The sums of opposite edges are twice the centres, which avoids halving. A window from 100 to
    // 941 on an area from 0 to 1040 gives 1041 against 1040: the odd pixel is allowed.
    EXPECT_LE(std::abs((outer.left + outer.right) - (area.left + area.right)), 1);
    EXPECT_LE(std::abs((outer.top + outer.bottom) - (area.top + area.bottom)), 1);

    ::SendMessageA(button(IDC_CMDNASCONDI), BM_CLICK, 0, 0);
    openThroughTray();
    // The same handle shows that reopening the window keeps its menu rather than make another.
    EXPECT_EQ(::GetMenu(main), menu);
}

TEST(WindowBeforeLoading, ShowsTheDesignTexts) {
    testing::World world;
    MainWindow window(::GetModuleHandleA(nullptr), "Pontix");
    ASSERT_TRUE(window.create());
    // Bound, without a start-up: what the window shows before anything is loaded.
    FormView view(world.form());
    view.create(window.handle(), ::GetModuleHandleA(nullptr));
    EXPECT_EQ(textOf(view.fieldControl(core::campi::GestaroDir)), "C:\\TARVENIX");
    // The text the field is designed with. Once settings are loaded, a missing key replaces it
    // with an empty text, as `ShowsTheLoadedSettingsTheDesignTextsAndTheReadOnlyValues` checks.
    EXPECT_EQ(textOf(view.fieldControl(display::campi::DLY_File)), "C:\\Pontix\\Display.txt");
    EXPECT_EQ(textOf(view.fieldControl(fiscal::campi::MF_File)), "");
}

// A tooltip is a popup window of its own, not a child of the main window, so it is looked for
// among the windows of the thread and known by its class.
BOOL CALLBACK noteTooltip(HWND window, LPARAM found) {
    if (className(window) == TOOLTIPS_CLASSA) *reinterpret_cast<HWND*>(found) = window;
    return TRUE;
}

TEST_F(Window, TheTooltipsOfThePortAndLineFields) {
    HWND tooltip = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &noteTooltip, reinterpret_cast<LPARAM>(&tooltip));
    ASSERT_NE(tooltip, nullptr);
    const auto tipOf = [&](const core::DescrizioneCampo& campo) {
        char text[256] = {};
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = window->handle();
        // The tooltip knows each tool by its window and this id, here the handle of the control
        // itself; with another id no text would be found.
        tool.uId = reinterpret_cast<UINT_PTR>(field(campo));
        tool.lpszText = text;
        ::SendMessageA(tooltip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
        return std::string(text);
    };
    EXPECT_EQ(tipOf(receipt::campi::RF_COM), "se COM indicare solo numero, altrimenti per esteso (es Ne01)");
    EXPECT_EQ(tipOf(courtesy::campi::Cort_COM), "se COM indicare solo numero, altrimenti per esteso (es Ne01)");
    EXPECT_EQ(tipOf(receipt::campi::RF_Righe), "Righe stampabili sul modulo (solo per Epson U-295)");
    // Just the three above: no other field has a tip.
    EXPECT_EQ(::SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 3);
}

TEST_F(Window, TabMovesThroughTheFieldsInReadingOrder) {
    HWND main = window->handle();
    std::vector<HWND> expected;
    for (const Posto& p : posti()) {
        HWND control = p.campo ? field(*p.campo) : button(controlId(*p.pulsante));
        // The Tab key passes over disabled controls, such as read-only check boxes, so they are
        // left out of the expected order.
        if (::IsWindowEnabled(control)) expected.push_back(control);
    }
    HWND at = expected.front();
    for (std::size_t i = 1; i < expected.size(); ++i) {
        at = ::GetNextDlgTabItem(main, at, FALSE);
        EXPECT_EQ(at, expected[i]) << "tab stop " << i;
    }
    // From the last stop the order goes round to the first.
    EXPECT_EQ(::GetNextDlgTabItem(main, at, FALSE), expected.front());
}

TEST_F(Window, ListsShowTheModelsEntriesAndRefuseOtherTexts) {
    core::SettingsForm& form = world.form();
    // Emptied first so that the positions compared below depend only on the entries added here.
    form.clearEntries(courtesy::campi::Cort_Printer);
    for (const char* entry : {"SAMSUNG", "DPT-282", "NON PRESENTE"}) form.addEntry(courtesy::campi::Cort_Printer, entry);
    HWND list = field(courtesy::campi::Cort_Printer);
    EXPECT_EQ(::SendMessageA(list, CB_GETCOUNT, 0, 0), 3);
    ASSERT_TRUE(form.setText(courtesy::campi::Cort_Printer, "DPT-282"));
    // Positions count from 0, so "DPT-282", the second entry, is 1.
    EXPECT_EQ(::SendMessageA(list, CB_GETCURSEL, 0, 0), 1);

    // A text that the list does not hold changes neither the list nor the model.
    ::SetWindowTextA(list, "STAMPANTE IGNOTA");
    ::SendMessageA(button(IDC_CMDSALVA), BM_CLICK, 0, 0);
    // The save read the window again, yet the list refused the unknown text, so both the form and
    // the stored key keep the earlier choice.
    EXPECT_EQ(form.text(courtesy::campi::Cort_Printer), "DPT-282");
    EXPECT_EQ(key("CORT_Printer"), "DPT-282");

    // Picked by the user.
    ::SendMessageA(list, CB_SETCURSEL, 0, 0);
    ::SendMessageA(window->handle(), WM_COMMAND, MAKEWPARAM(controlId(courtesy::campi::Cort_Printer), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    // `CB_SETCURSEL` does not notify the parent, so the test sends the `CBN_SELCHANGE` that a pick
    // by the user would bring.
    EXPECT_EQ(form.text(courtesy::campi::Cort_Printer), "SAMSUNG");

    // "DPT-282" twice in the model is still found by its place, not by a search of texts.
    form.addEntry(courtesy::campi::Cort_Printer, "dpt-282");
    EXPECT_EQ(::SendMessageA(list, CB_GETCOUNT, 0, 0), 4);
    ASSERT_TRUE(form.setText(courtesy::campi::Cort_Printer, "dpt-282"));
    // A combo box searches its entries without regard to case and would stop at "DPT-282",
    // position 1; the entry meant is the one added last, position 3.
    EXPECT_EQ(::SendMessageA(list, CB_GETCURSEL, 0, 0), 3);
}

TEST_F(Window, FreeListsTakeTypedTextAndTheirEntries) {
    core::SettingsForm& form = world.form();
    form.clearEntries(fiscal::campi::MF_Com);
    for (const char* entry : {"1", "2", "3"}) form.addEntry(fiscal::campi::MF_Com, entry);
    HWND combo = field(fiscal::campi::MF_Com);
    ::SendMessageA(combo, CB_SETCURSEL, 2, 0);
    ::SendMessageA(window->handle(), WM_COMMAND, MAKEWPARAM(controlId(fiscal::campi::MF_Com), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(form.text(fiscal::campi::MF_Com), "3");
    ::SetWindowTextA(combo, "Ne02:");
    ::SendMessageA(button(IDC_CMDSALVA), BM_CLICK, 0, 0);
    // No entry reads "Ne02:": unlike a fixed list, this field stores a text typed freely.
    EXPECT_EQ(key("MF_COM"), "Ne02:");
    EXPECT_EQ(textOf(combo), "Ne02:");
}

TEST_F(Window, EditsReachTheModelAndASaveWritesThem) {
    core::SettingsForm& form = world.form();
    type(receipt::campi::RF_File, "C:\\Tarvenix\\Ricevuta.txt");
    // The form has the text as soon as it is typed, before any save.
    EXPECT_EQ(form.text(receipt::campi::RF_File), "C:\\Tarvenix\\Ricevuta.txt");
    ::SendMessageA(field(receipt::campi::RF_Active), BM_CLICK, 0, 0);
    // A ticked box is 1 in the form but is stored as -1, which the check of the key after the save
    // shows.
    EXPECT_EQ(form.state(receipt::campi::RF_Active), 1);
    type(receipt::campi::RF_Righe, "41");
    type(fiscal::campi::MF_Delay, "abc");
    // Shown read-only, never taken from the window.
    type(fiscal::campi::MF_Driver, "C:\\Altro.exe");
    EXPECT_NE(form.text(fiscal::campi::MF_Driver), "C:\\Altro.exe");
    ::SendMessageA(button(IDC_CMDSALVA), BM_CLICK, 0, 0);

    EXPECT_EQ(key("RF_File"), "C:\\Tarvenix\\Ricevuta.txt");
    EXPECT_EQ(key("RF_Active"), "-1");
    EXPECT_EQ(key("RF_Righe"), "41");
    // The text is stored just as typed, though it is no number; it is the load after the save that
    // replaces it in the window.
    EXPECT_EQ(key("MF_Ritardo"), "abc");
    // A read-only field is not written either: its key is still missing after the save.
    EXPECT_EQ(key("MF_Driver"), "<none>");
    EXPECT_EQ(key("MF_ChkLog"), "-1");
    // Reloaded after the save: letters cannot become a delay, so the default is used.
    EXPECT_EQ(textOf(field(fiscal::campi::MF_Delay)), "50");
}

TEST_F(Window, ALineBreakEndsTheTextOfASingleLineField) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Covers a break of both characters, a line feed alone, a carriage return alone and a text
    // that begins with a break, which leaves nothing. Were the rest kept, saving "MF_ChkLog=0"
    // after a break would put a line of its own into the settings file.
    for (const Case& c : {Case{"C:\\a.txt\r\nMF_ChkLog=0", "C:\\a.txt"}, Case{"C:\\b.txt\nX=1", "C:\\b.txt"},
                          Case{"C:\\c.txt\r", "C:\\c.txt"}, Case{"\r\n[Altro]", ""}}) {
        type(fiscal::campi::MF_FileOutput, c.typed);
        EXPECT_EQ(world.form().text(fiscal::campi::MF_FileOutput), c.kept) << c.typed;
        EXPECT_EQ(textOf(field(fiscal::campi::MF_FileOutput)), c.kept) << c.typed;
    }
}

TEST_F(Window, ButtonsForwardToTheProgram) {
    // Drops the events of the start and the opening, so that only what the button causes is
    // compared.
    world.shell.events.clear();
    ::SendMessageA(button(IDC_CMDNASCONDI), BM_CLICK, 0, 0);
    EXPECT_EQ(world.shell.events, (std::vector<std::string>{"hide", "add-icon"}));
    world.shell.events.clear();
    // Set straight in the loaded configuration, with no save, as the test print reads its port
    // from there.
    world.cfgPreconto().Cort_Com = core::Valore::testo("2");
    ::SendMessageA(button(IDC_COMMAND1), BM_CLICK, 0, 0);
    // `rfind` from position 0 can match only at the start, so this asks whether the output begins
    // with the text, whatever follows it.
    EXPECT_EQ(world.courtesy.received.rfind("ambaraBA CICI COCO TRE CIVETTE", 0), 0u) << "the test print";
    // The tool windows open beside the main window and leave it and the tray icon alone.
    ::SendMessageA(window->handle(), WM_COMMAND, IDM_STR_U295, 0);
    ::SendMessageA(window->handle(), WM_COMMAND, IDM_STAMPA_PORTE, 0);
    EXPECT_TRUE(world.shell.events.empty());
    EXPECT_TRUE(world.messages.shown.empty());
}

// Opened, the window is ready for the keyboard in its first field, the caret after its text: a
// key pressed at once adds to the folder rather than replace it. Shown again while open, the
// focus stays where the user left it; opened again after "NASCONDI", it is on the first field.
TEST_F(Window, OpensWithTheFocusOnItsFirstField) {
    HWND first = field(core::campi::GestaroDir);
    EXPECT_EQ(keyboardFocusIn(window->handle()), first);
    // Equal start and end mean a caret with nothing selected; a selected text would be replaced by
    // the first key pressed.
    DWORD start = 0, end = 0;
    ::SendMessageA(first, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const DWORD length = static_cast<DWORD>(::GetWindowTextLengthA(first));
    // With an empty field the caret would be at 0 in any case and the two checks below would prove
    // nothing.
    EXPECT_GT(length, 0u);
    EXPECT_EQ(start, length);
    EXPECT_EQ(end, length);

    ::SetFocus(field(receipt::campi::RF_File));
    openThroughTray();
    EXPECT_EQ(keyboardFocusIn(window->handle()), field(receipt::campi::RF_File));
    window->hideMainWindow();
    openThroughTray();
    EXPECT_EQ(keyboardFocusIn(window->handle()), first);
}

// Escape, wherever the keyboard is in the window, acts as "NASCONDI".
TEST_F(Window, EscapeActsAsNascondi) {
    // An edit box, a drop-down list and a button, since each kind of control treats keys in its
    // own way.
    for (HWND at : {field(core::campi::GestaroDir), field(fiscal::campi::MF_Type), button(IDC_CMDSALVA)}) {
        world.shell.events.clear();
        ::SetFocus(at);
        // Handed straight to the routine that sees messages before they are dispatched. The last
        // number holds a repeat count of 1 and the scan code of Escape, 1.
        MSG key{at, WM_KEYDOWN, VK_ESCAPE, 0x00010001, 0, {}};
        // True means the key was used up here and must not be dispatched to the control as well.
        EXPECT_TRUE(window->routeDialogMessage(key));
        EXPECT_EQ(world.shell.events, (std::vector<std::string>{"hide", "add-icon"}));
    }
    EXPECT_TRUE(world.messages.shown.empty());
}

// A save says so beside the buttons, with its time, until the user next changes a field; the
// load after the save changes fields without clearing it.
TEST_F(Window, ASaveSaysItSavedUntilTheNextChange) {
    HWND notice = ::GetDlgItem(window->handle(), IDC_NOTA_SALVATAGGIO);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(textOf(notice), "");
    // A value that the load after the save changes back to 50: this shows that a change made by
    // the program, not by the user, leaves the notice standing.
    type(fiscal::campi::MF_Delay, "abc");
    ::SendMessageA(button(IDC_CMDSALVA), BM_CLICK, 0, 0);
    EXPECT_EQ(textOf(notice), "Configurazione salvata alle 09:05:07");
    EXPECT_EQ(textOf(field(fiscal::campi::MF_Delay)), "50") << "reloaded";
    EXPECT_TRUE(::IsWindowVisible(notice));
    EXPECT_TRUE(world.messages.shown.empty()) << "no box";

    ::SendMessageA(field(receipt::campi::RF_Active), BM_CLICK, 0, 0);
    // The clock of the test stands still, so both saves give the same text; only this empty state
    // in between proves that the second save wrote it anew.
    EXPECT_EQ(textOf(notice), "");
    ::SendMessageA(button(IDC_CMDSALVA), BM_CLICK, 0, 0);
    EXPECT_EQ(textOf(notice), "Configurazione salvata alle 09:05:07");
    type(receipt::campi::RF_File, "C:\\R.txt");
    EXPECT_EQ(textOf(notice), "");
}

TEST_F(Window, TheCloseBoxAsksLikeEsci) {
    world.shell.events.clear();
    // The question is answered with No, so the program goes on and the window is hidden behind the
    // tray icon, as the events below show.
    world.messages.answers = {platform::MessageAnswer::No};
    ::SendMessageA(window->handle(), WM_CLOSE, 0, 0);
    ASSERT_EQ(world.messages.shown.size(), 1u);
    EXPECT_EQ(world.messages.shown[0].text, "Chiudere il programma");
    EXPECT_EQ(world.messages.shown[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(world.shell.events, (std::vector<std::string>{"hide", "add-icon"}));
}

// The close message's answer is how many seconds the close may still take, rounded up, and never
// less than what every earlier Pontix answered: the installer knows it was understood.
TEST(CloseAnswer, IsTheSecondsTheJobsInFlightMayStillTakeAtLeastOne) {
    const struct {
        std::int64_t hundredths;
        // Hundredths of a second are rounded up: 101 gives 2 and 20902 gives 210. Nothing left, or
        // less than nothing, gives 1. The last case, 3342736, gives 33428, more than a signed
        // 16-bit number can hold.
        LRESULT seconds;
    } cases[] = {{0, 1}, {-20, 1}, {1, 1}, {100, 1}, {101, 2}, {20902, 210}, {102 * 32767 + 502, 33428}};
    for (const auto& c : cases) EXPECT_EQ(closeAnswerFor(c.hundredths), c.seconds) << c.hundredths;
    EXPECT_EQ(kCloseMessageAccepted, 1);
}

// A handler that fails has ended all the same: a close asked for while it ran still comes, and
// the failure reaches the caller.
TEST(WindowWithAFailingHandler, StillClosesWhenAskedMeanwhile) {
    testing::World world;
    MainWindow window(::GetModuleHandleA(nullptr), "Pontix - Versione 1.0.0");
    ASSERT_TRUE(window.create());
    // The start-up's last step, hiding the window, fails just after the installer's close came.
    world.shell.onEvent = [&](const std::string& event) {
        // Only the hiding of the window is made to fail; other events pass untouched.
        if (event != "hide") return;
        world.shell.onEvent = nullptr;
        ::SendMessageA(window.handle(), ::RegisterWindowMessageA(kCloseMessageName), 0, 0);
        EXPECT_TRUE(std::find(world.shell.events.begin(), world.shell.events.end(), "unload") == world.shell.events.end())
            << "no close while the start-up runs";
        throw std::runtime_error("the window failed");
    };
    // The failure must come out of `load` to its caller, not be swallowed by the handling of the
    // close.
    EXPECT_THROW(window.load(world.app, world.cfgRicevute()), std::runtime_error);
    // The close that had to wait was carried out as the failed handler ended.
    EXPECT_EQ(world.shell.events.back(), "unload");
}

TEST_F(Window, TheUnloadRemovesTheIconAndLeavesNothingBound) {
    ::SendMessageA(window->handle(), WM_COMMAND, IDM_ABOUT, 0);
    world.shell.events.clear();
    HWND main = window->handle();
    window->unloadMainWindow();
    EXPECT_FALSE(::IsWindow(main));
    // The About box opened above goes with the main window, and its handle is cleared.
    EXPECT_EQ(window->aboutBox(), nullptr);
    EXPECT_EQ(world.shell.events, (std::vector<std::string>{"remove-icon"}));
    // A handler still running when the window went: nothing comes back on the screen.
    window->showMainWindow();
    // These calls come after the window is destroyed, so each must cope with having no window
    // left.
    window->hideMainWindow();
    window->unloadMainWindow();
    // The settings form outlives the window.
    EXPECT_TRUE(world.form().setText(fiscal::campi::MF_File, "C:\\Dopo.txt"));
    // The unload leaves a quit message in the thread's queue. It is taken out here, or the next
    // test that handles messages on this thread would receive it.
    MSG quit{};
    ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST_F(Window, AboutOpensOneBoxAndAgainAfterChiudi) {
    ::SendMessageA(window->handle(), WM_COMMAND, IDM_ABOUT, 0);
    HWND first = window->aboutBox();
    ASSERT_NE(first, nullptr);
    ::SendMessageA(window->handle(), WM_COMMAND, IDM_ABOUT, 0);
    // Asked for a second time while open, the box is the same window, not another one.
    EXPECT_EQ(window->aboutBox(), first);
    EXPECT_EQ(textOf(first), "About");
    ::SendMessageA(::GetDlgItem(first, IDC_ABOUT_CHIUDI), BM_CLICK, 0, 0);
    EXPECT_EQ(window->aboutBox(), nullptr);
    EXPECT_FALSE(::IsWindow(first));
    ::SendMessageA(window->handle(), WM_COMMAND, IDM_ABOUT, 0);
    EXPECT_NE(window->aboutBox(), nullptr);
}

TEST_F(Window, EveryLineOfTheAboutBoxShowsWhole) {
    ::SendMessageA(window->handle(), WM_COMMAND, IDM_ABOUT, 0);
    HWND box = window->aboutBox();
    ASSERT_NE(box, nullptr);
    std::vector<std::string> shown;
    // Walks the box's direct children from one sibling to the next; the order found is compared
    // with `aboutLines` at the end.
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const std::string text = textOf(child);
        // Leaves out the button and any static control without text, such as one that holds a
        // picture.
        if (className(child) != "Static" || text.empty()) continue;
        shown.push_back(text);
        HDC dc = ::GetDC(child);
        // The control's own font is selected before measuring, since a fresh device context has
        // the system font, whose widths differ. The old font goes back before the context is
        // released.
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(child, WM_GETFONT, 0, 0)));
        SIZE size{};
        ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(child, dc);
        RECT inner{};
        ::GetClientRect(child, &inner);
        EXPECT_LE(size.cx, inner.right) << text;
        EXPECT_LE(size.cy, inner.bottom) << text;
    }
    EXPECT_EQ(shown, aboutLines());
}

TEST(AboutBox, NamesTheOldestGestaroTheVersionTheDateAndFourSupplierLines) {
    const auto lines = aboutLines();
    // Stops here if the count is wrong, because the lines are then read by their index.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[0].find(kGestaroMinimo), std::string::npos);
    EXPECT_NE(lines[1].find(kVersione), std::string::npos);
    EXPECT_NE(lines[1].find("18/12/2026"), std::string::npos);
    for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_FALSE(lines[i].empty());
}

TEST(TrayRecord, IsTheFirstGenerationRecordWithTheTooltipCutToItsField) {
    struct Case {
        std::size_t length;
        std::size_t kept;
    };
    // The field has 64 characters, one of them for the closing null: 63 are kept whole, and a text
    // of 64 loses its last.
    for (const Case& c : {Case{0, 0}, Case{10, 10}, Case{63, 63}, Case{64, 63}, Case{200, 63}}) {
        const std::string caption(c.length, 'P');
        const NOTIFYICONDATAA data = trayRecordForAdding(nullptr, nullptr, caption);
        EXPECT_EQ(data.cbSize, static_cast<DWORD>(NOTIFYICONDATAA_V1_SIZE));
        // In 32 bits the record has six members of 4 bytes and the 64 of the tip, 24 + 64 = 88; in
        // 64 bits the handles are wider, so the number does not apply.
        if (sizeof(void*) == 4) {
            EXPECT_EQ(data.cbSize, 88u);
        }
        EXPECT_EQ(data.uID, 1u);
        EXPECT_EQ(data.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
        EXPECT_EQ(std::string(data.szTip), caption.substr(0, c.kept)) << c.length;
    }
    const NOTIFYICONDATAA removing = trayRecordForRemoving(nullptr);
    // The shell finds the icon to remove by its window and this id, so it must equal the id used
    // for adding.
    EXPECT_EQ(removing.uID, 1u);
    EXPECT_EQ(removing.cbSize, static_cast<DWORD>(NOTIFYICONDATAA_V1_SIZE));
}

}  // namespace
}  // namespace pontix::app

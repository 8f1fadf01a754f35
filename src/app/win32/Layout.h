#pragma once
// Where every control of the main window goes, in pixels at 100 % scaling (96 dpi), worked out
// from the fields the program gives, group by group: the window's own fields on top, then one
// frame a device, two frames a row, each as high as its rows need. The table is in reading
// order, which is also the tab order. Everything is scaled to the window's dpi.
#include <cstddef>
#include <optional>
#include <span>

#include "core/SettingsForm.h"

namespace pontix::app {

inline constexpr int kBaseDpi = 96;
// Inner width of the main window at 100 % scaling.
inline constexpr int kInnerWidth = 650;
// Room below a drop-down field for its open list.
inline constexpr int kDropDownListHeight = 200;
// Font size of every control, in points.
inline constexpr int kFontPoints = 9;

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

enum class Pulsante { cmdSalva, cmdNascondi, Command1 };

struct DescrizionePulsante {
    Pulsante id;
    const char* name;
    const char* caption;
};
std::span<const DescrizionePulsante> descrizioniPulsanti();
const DescrizionePulsante& descrizione(Pulsante pulsante);

// The program's groups of fields; the first is the window's own, unframed.
std::span<const core::GruppoCampi> gruppi();
// Every field of the window, group after group: a field's place here is its control's id.
std::span<const core::DescrizioneCampo* const> campi();

// One control of the window: a settings field (with its label, if it has one) or a button.
struct Posto {
    const core::DescrizioneCampo* campo = nullptr;
    std::optional<Pulsante> pulsante;
    std::size_t group = 0;  // its place in `gruppi()`
    Box label;  // width 0 when the field has no label
    Box field;
};

// The controls in reading order, in window coordinates at 100 % scaling.
std::span<const Posto> posti();
Box groupBox(std::size_t group);  // the frame of a group; nothing for the window's own fields
// Left of the window's buttons, in their row: what the last save did.
Box saveNoticeBox();
// Inner height of the main window at 100 % scaling: the frames and the buttons below them.
int innerHeight();
Box scaled(const Box& box, int dpi);
int scaled(int length, int dpi);

}  // namespace pontix::app

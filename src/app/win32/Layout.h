#pragma once
// Where every control of the main window goes, in pixels at 100 % scaling (96 dpi). The table
// is in reading order, which is also the tab order. Everything is scaled to the window's dpi.
#include <optional>
#include <span>

#include "core/SettingsForm.h"

namespace pontix::app {

inline constexpr int kBaseDpi = 96;
// Inner size of the main window at 100 % scaling.
inline constexpr int kInnerWidth = 650;
inline constexpr int kInnerHeight = 391;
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

// One control of the window: a settings field (with its label, if it has one) or a button.
struct Posto {
    std::optional<core::Campo> campo;
    std::optional<Pulsante> pulsante;
    core::Gruppo group;
    Box label;  // width 0 when the field has no label
    Box field;
};

// The controls in reading order, in window coordinates at 100 % scaling.
std::span<const Posto> posti();
Box groupBox(core::Gruppo group);  // the frame of a group; nothing for the top fields
Box scaled(const Box& box, int dpi);
int scaled(int length, int dpi);

}  // namespace pontix::app

#include "app/win32/Layout.h"

#include <array>
#include <vector>

namespace pontix::app {

namespace {

using core::Campo;
using core::Gruppo;

constexpr DescrizionePulsante kPulsanti[] = {
    {Pulsante::cmdSalva, "cmdSalva", "SALVA CONFIGURAZIONE"},
    {Pulsante::cmdNascondi, "cmdNascondi", "NASCONDI"},
    {Pulsante::Command1, "Command1", "Command1"},
};

// Group frames, two columns and two rows of groups below the top fields.
constexpr Box kDisplayFrame{8, 38, 313, 200};
constexpr Box kMisuratoreFrame{329, 38, 313, 200};
constexpr Box kRicevuteFrame{8, 244, 313, 100};
constexpr Box kPrecontoFrame{329, 244, 313, 100};
// Inside a frame, rows start below its caption.
constexpr int kFrameLeft = 10;
constexpr int kFrameTop = 20;

constexpr int kRowHeight = 21;
constexpr int kRow[] = {0, 25, 50, 75, 100, 125, 150};

// Columns inside a frame: the device's own check box, the labels, the fields, and a second
// label and field on rows that hold two short fields.
constexpr int kCheckWidth = 18;
constexpr int kLabelX = 20, kLabelWidth = 78;
constexpr int kFieldX = 100, kFieldWidth = 193, kShortWidth = 52;
constexpr int kSecondLabelX = 157, kSecondLabelWidth = 55;
constexpr int kSecondFieldX = 214, kSecondFieldWidth = 79;

// A control placed relative to its frame (the top fields: relative to the window).
struct Relativo {
    std::optional<Campo> campo;
    std::optional<Pulsante> pulsante;
    Gruppo group;
    int y;
    int labelX, labelWidth;
    int x, width;
    int height = kRowHeight;
};

constexpr Relativo field(Campo c, Gruppo g, int row, int x, int width, int labelX = 0,
                         int labelWidth = 0) {
    return {c, std::nullopt, g, kRow[row], labelX, labelWidth, x, width};
}
constexpr Relativo labelled(Campo c, Gruppo g, int row, int width = kFieldWidth) {
    return field(c, g, row, kFieldX, width, kLabelX, kLabelWidth);
}
constexpr Relativo second(Campo c, Gruppo g, int row) {
    return field(c, g, row, kSecondFieldX, kSecondFieldWidth, kSecondLabelX, kSecondLabelWidth);
}
constexpr Relativo button(Pulsante p, Gruppo g, int y, int x, int width, int height) {
    return {std::nullopt, p, g, y, 0, 0, x, width, height};
}

constexpr Gruppo kTop = Gruppo::Alto, kDly = Gruppo::Display, kMf = Gruppo::Misuratore,
                 kRf = Gruppo::Ricevute, kCort = Gruppo::Preconto;

constexpr Relativo kPosti[] = {
    {Campo::GestaroDir, std::nullopt, kTop, 8, 8, 150, 160, 270},
    {Campo::chkGestaro, std::nullopt, kTop, 8, 0, 0, 446, 190},

    field(Campo::DLY_Active, kDly, 0, 0, kCheckWidth),
    labelled(Campo::DLY_Type, kDly, 0),
    labelled(Campo::DLY_com, kDly, 1, kShortWidth),
    second(Campo::DLY_Param, kDly, 1),
    labelled(Campo::DLY_File, kDly, 2),
    labelled(Campo::DLY_Delay, kDly, 3, kShortWidth),

    field(Campo::MF_Active, kMf, 0, 0, kCheckWidth),
    labelled(Campo::MF_Type, kMf, 0),
    labelled(Campo::MF_Protocol, kMf, 1),
    labelled(Campo::MF_File, kMf, 2),
    labelled(Campo::MF_FileOutput, kMf, 3),
    labelled(Campo::MF_Driver, kMf, 4),
    labelled(Campo::MF_Com, kMf, 5, kShortWidth),
    second(Campo::MF_Param, kMf, 5),
    labelled(Campo::MF_Delay, kMf, 6, 50),
    field(Campo::MF_Buffer, kMf, 6, 156, 58),
    field(Campo::MF_chkLog, kMf, 6, 216, 77),

    field(Campo::RF_Active, kRf, 0, 0, kCheckWidth),
    labelled(Campo::RF_Printer, kRf, 0),
    labelled(Campo::RF_COM, kRf, 1, kShortWidth),
    field(Campo::RF_Righe, kRf, 1, kSecondFieldX, kSecondFieldWidth),
    labelled(Campo::RF_File, kRf, 2),

    field(Campo::Cort_Active, kCort, 0, 0, kCheckWidth),
    labelled(Campo::Cort_Printer, kCort, 0),
    labelled(Campo::Cort_COM, kCort, 1, kShortWidth),
    field(Campo::Cort_Logo, kCort, 1, kSecondLabelX, 80),
    labelled(Campo::Cort_File, kCort, 2, 108),
    button(Pulsante::Command1, kCort, kRow[2] - 1, 213, 80, 23),

    button(Pulsante::cmdSalva, kTop, 352, 364, 170, 26),
    button(Pulsante::cmdNascondi, kTop, 352, 542, 100, 26),
};

Box frameOf(Gruppo group) {
    switch (group) {
    case Gruppo::Alto: return {};
    case Gruppo::Display: return kDisplayFrame;
    case Gruppo::Misuratore: return kMisuratoreFrame;
    case Gruppo::Ricevute: return kRicevuteFrame;
    case Gruppo::Preconto: return kPrecontoFrame;
    }
    return {};
}

Posto placed(const Relativo& r) {
    const Box frame = frameOf(r.group);
    const int left = r.group == Gruppo::Alto ? 0 : frame.x + kFrameLeft;
    const int top = r.group == Gruppo::Alto ? 0 : frame.y + kFrameTop;
    Posto p{r.campo, r.pulsante, r.group, {}, {left + r.x, top + r.y, r.width, r.height}};
    if (r.labelWidth > 0) p.label = {left + r.labelX, top + r.y, r.labelWidth, r.height};
    return p;
}

std::vector<Posto> placeAll() {
    std::vector<Posto> all;
    for (const Relativo& r : kPosti) all.push_back(placed(r));
    return all;
}

}  // namespace

std::span<const DescrizionePulsante> descrizioniPulsanti() { return kPulsanti; }

const DescrizionePulsante& descrizione(Pulsante pulsante) {
    return kPulsanti[static_cast<std::size_t>(pulsante)];
}

std::span<const Posto> posti() {
    static const std::vector<Posto> all = placeAll();
    return all;
}

Box groupBox(Gruppo group) { return frameOf(group); }

int scaled(int length, int dpi) { return (length * dpi + kBaseDpi / 2) / kBaseDpi; }

// Edges are scaled, not sizes, so neighbours that touch at 100 % still touch when scaled.
Box scaled(const Box& box, int dpi) {
    const int x = scaled(box.x, dpi), y = scaled(box.y, dpi);
    return {x, y, scaled(box.right(), dpi) - x, scaled(box.bottom(), dpi) - y};
}

}  // namespace pontix::app

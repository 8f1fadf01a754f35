#include "app/win32/Layout.h"

#include <algorithm>
#include <vector>

#include "program/Dispositivi.h"

namespace pontix::app {

namespace {

constexpr DescrizionePulsante kPulsanti[] = {
    {Pulsante::cmdSalva, "cmdSalva", "SALVA CONFIGURAZIONE"},
    {Pulsante::cmdNascondi, "cmdNascondi", "NASCONDI"},
    {Pulsante::Command1, "Command1", "Command1"},
};

// The window's own fields, from the window's top left corner.
constexpr int kTopY = 8;
// Group frames, two columns of them below the top fields, as many rows as the groups need.
constexpr int kFramesTop = 38;
constexpr int kFrameLeft0 = 8, kFrameWidth = 313, kFrameSpacingX = 8, kFrameSpacingY = 6;
// Inside a frame, rows start below its caption and leave a margin above its bottom line.
constexpr int kFrameLeft = 10;
constexpr int kFrameTop = 20;
constexpr int kFrameBottom = 9;

constexpr int kRowHeight = 21;
constexpr int kRowPitch = 25;

// The pre-bill printer's test print, beside its logo file in the last frame; the window's own
// buttons below the frames.
constexpr Box kCommand1{552, 313, 80, 23};
constexpr int kButtonsGap = 8, kButtonsHeight = 26, kBottomMargin = 13;
constexpr Box kCmdSalva{364, 0, 170, kButtonsHeight};
constexpr Box kCmdNascondi{542, 0, 100, kButtonsHeight};

int frameHeight(const core::GruppoCampi& gruppo) {
    int lastRow = 0;
    for (const core::DescrizioneCampo* c : gruppo.campi) lastRow = std::max(lastRow, c->posto.riga);
    return kFrameTop + lastRow * kRowPitch + kRowHeight + kFrameBottom;
}

struct Disposizione {
    std::vector<const core::DescrizioneCampo*> campi;
    std::vector<Box> frames;  // one a group; nothing for the first
    std::vector<Posto> posti;
    Box saveNotice;
    int innerHeight = 0;
};

// Frames go two to a row; each row is as high as the higher of its two.
std::vector<Box> placeFrames(std::span<const core::GruppoCampi> gruppi, int& bottom) {
    std::vector<Box> frames(gruppi.size());
    int y = kFramesTop;
    bottom = kFramesTop;
    for (std::size_t first = 1; first < gruppi.size(); first += 2) {
        const std::size_t last = std::min(first + 2, gruppi.size());
        int height = 0;
        for (std::size_t i = first; i < last; ++i) height = std::max(height, frameHeight(gruppi[i]));
        for (std::size_t i = first; i < last; ++i) {
            const int column = static_cast<int>(i - first);
            frames[i] = {kFrameLeft0 + column * (kFrameWidth + kFrameSpacingX), y, kFrameWidth, height};
        }
        bottom = y + height;
        y = bottom + kFrameSpacingY;
    }
    return frames;
}

Posto placed(const core::DescrizioneCampo& campo, std::size_t group, const Box& frame) {
    const int left = group == 0 ? 0 : frame.x + kFrameLeft;
    const int top = group == 0 ? kTopY : frame.y + kFrameTop;
    const core::PostoCampo& p = campo.posto;
    const int y = top + p.riga * kRowPitch;
    Posto posto{&campo, std::nullopt, group, {}, {left + p.x, y, p.larghezza, kRowHeight}};
    if (p.larghezzaEtichetta > 0) posto.label = {left + p.xEtichetta, y, p.larghezzaEtichetta, kRowHeight};
    return posto;
}

Posto button(Pulsante pulsante, const Box& box) { return {nullptr, pulsante, 0, {}, box}; }

Disposizione disponi(std::span<const core::GruppoCampi> gruppi) {
    Disposizione d;
    int bottom = 0;
    d.frames = placeFrames(gruppi, bottom);
    for (std::size_t g = 0; g < gruppi.size(); ++g) {
        d.campi.insert(d.campi.end(), gruppi[g].campi.begin(), gruppi[g].campi.end());
        std::vector<Posto> group;
        for (const core::DescrizioneCampo* c : gruppi[g].campi) group.push_back(placed(*c, g, d.frames[g]));
        // Reading order: row by row, left to right.
        std::stable_sort(group.begin(), group.end(), [](const Posto& a, const Posto& b) {
            return a.campo->posto.riga != b.campo->posto.riga ? a.campo->posto.riga < b.campo->posto.riga
                                                              : a.campo->posto.x < b.campo->posto.x;
        });
        d.posti.insert(d.posti.end(), group.begin(), group.end());
    }
    const int buttonsY = bottom + kButtonsGap;
    d.posti.push_back(button(Pulsante::Command1, kCommand1));
    d.posti.push_back(button(Pulsante::cmdSalva, {kCmdSalva.x, buttonsY, kCmdSalva.width, kCmdSalva.height}));
    d.posti.push_back(button(Pulsante::cmdNascondi, {kCmdNascondi.x, buttonsY, kCmdNascondi.width, kCmdNascondi.height}));
    d.saveNotice = {kFrameLeft0, buttonsY, kCmdSalva.x - kButtonsGap - kFrameLeft0, kButtonsHeight};
    d.innerHeight = buttonsY + kButtonsHeight + kBottomMargin;
    return d;
}

const Disposizione& disposizione() {
    static const Disposizione d = disponi(program::modulo());
    return d;
}

}  // namespace

std::span<const DescrizionePulsante> descrizioniPulsanti() { return kPulsanti; }

const DescrizionePulsante& descrizione(Pulsante pulsante) {
    return kPulsanti[static_cast<std::size_t>(pulsante)];
}

std::span<const core::GruppoCampi> gruppi() { return program::modulo(); }

std::span<const core::DescrizioneCampo* const> campi() { return disposizione().campi; }

std::span<const Posto> posti() { return disposizione().posti; }

Box groupBox(std::size_t group) {
    const std::vector<Box>& frames = disposizione().frames;
    return group < frames.size() ? frames[group] : Box{};
}

Box saveNoticeBox() { return disposizione().saveNotice; }

int innerHeight() { return disposizione().innerHeight; }

int scaled(int length, int dpi) { return (length * dpi + kBaseDpi / 2) / kBaseDpi; }

// Edges are scaled, not sizes, so neighbours that touch at 100 % still touch when scaled.
Box scaled(const Box& box, int dpi) {
    const int x = scaled(box.x, dpi), y = scaled(box.y, dpi);
    return {x, y, scaled(box.right(), dpi) - x, scaled(box.bottom(), dpi) - y};
}

}  // namespace pontix::app

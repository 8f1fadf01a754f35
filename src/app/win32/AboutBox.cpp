/*
 * Builds a fixed-size dialog from a list of control descriptions: one picture, a column of text
 * lines beside it and a closing button at the bottom right. The base class receives that list from
 * controlli, and onCreated then loads the picture, because its control must already exist.
 * Positions are written for 100 % scaling; here only the picture's size is scaled by hand.
 */
#include "app/win32/AboutBox.h"

#include "app/win32/resource.h"
#include "core/Version.h"

namespace pontix::app {

namespace {

constexpr const char* kAboutClass = "PontixAbout";
// Size of the box's inside and of its picture, at 100 % scaling.
constexpr int kWidth = 440, kHeight = 236;
constexpr int kPicture = 64;
constexpr int kMargin = 12, kLineHeight = 18;
// 12 + 64 + 16 puts the text at 92, which leaves 440 - 92 - 12 = 336 for each line.
constexpr int kTextX = kMargin + kPicture + 16;
constexpr int kButtonWidth = 90, kButtonHeight = 26;
constexpr int kPictureId = 100;

// "2026-12-18" as "18/12/2026".
std::string italianDate(const std::string& isoDate) {
    // Only the length is checked; any other length comes back unchanged, so the substr calls stay
    // in range.
    if (isoDate.size() != 10) return isoDate;
    return isoDate.substr(8, 2) + "/" + isoDate.substr(5, 2) + "/" + isoDate.substr(0, 4);
}

}  // namespace

std::vector<std::string> aboutLines() {
    return {
        std::string("Funziona con ") + kGestaroMinimo + " e successivi",
        std::string("Versione ") + kVersione + " del " + italianDate(kDataRilascio),
        "Pontix - ponte tra Gestaro e le periferiche di cassa",
        "Realizzato dal gruppo di sviluppo Pontix",
        "Assistenza: il rivenditore Gestaro della vostra zona",
        "Copyright (C) 2026 Pontix. Tutti i diritti riservati.",
    };
}

AboutBox::AboutBox(HINSTANCE instance) : ToolWindow(instance, kAboutClass, "About", kWidth, kHeight) {}

std::vector<Controllo> AboutBox::controlli() const {
    std::vector<Controllo> all{
        {kPictureId, "STATIC", "", SS_ICON | SS_REALSIZECONTROL, 0, {kMargin, kMargin, kPicture, kPicture}}};
    const std::vector<std::string> lines = aboutLines();
    // The six lines start at 12, 34, 66, 88, 110 and 132; the last ends at 150, above the button's
    // top at 198.
    int y = kMargin;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        all.push_back({kPictureId + 1 + static_cast<int>(i), "STATIC", lines[i], SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0,
                       {kTextX, y, kWidth - kTextX - kMargin, kLineHeight}});
        // The supplier lines stand apart from the release lines above them.
        y += kLineHeight + (i == 1 ? 14 : 4);
    }
    all.push_back({IDC_ABOUT_CHIUDI, "BUTTON", "Chiudi", WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
                   {kWidth - kMargin - kButtonWidth, kHeight - kMargin - kButtonHeight, kButtonWidth, kButtonHeight}});
    return all;
}

void AboutBox::onCreated() {
    // The static control does not own the icon it shows, so picture_ keeps it alive.
    picture_ = loadProgramIcon(instance(), scaled(kPicture, dpi()));
    ::SendMessageA(control(kPictureId), STM_SETICON, reinterpret_cast<WPARAM>(picture_.get()), 0);
}

// "Chiudi" and Enter close the box.
void AboutBox::onCommand(int id, int) {
    if (id == IDC_ABOUT_CHIUDI) close();
}

}  // namespace pontix::app

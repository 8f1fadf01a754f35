#pragma once
// What the window tests check on any window of the program: boxes that overlap or leave their
// window, texts measured in a window's font, a control's text and class.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <utility>

#include "app/win32/Layout.h"
#include "app/win32/OwnedGdi.h"

namespace pontix::app {

inline bool overlap(const Box& a, const Box& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

inline bool inside(const Box& inner, const Box& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

// Measures texts in a font: the window's own at a given dpi unless another is given.
class Measure {
public:
    explicit Measure(int dpi) : Measure(createUiFont(dpi)) {}
    explicit Measure(OwnedFont font)
        : font_(std::move(font)), dc_(::CreateCompatibleDC(nullptr)), selected_(dc_.get(), font_.get()) {
        ::GetTextMetricsA(dc_.get(), &metrics_);
    }
    int width(const char* text) const {
        SIZE size{};
        ::GetTextExtentPoint32A(dc_.get(), text, lstrlenA(text), &size);
        return size.cx;
    }
    int height() const { return metrics_.tmHeight; }

private:
    OwnedFont font_;
    platform::win32::OwnedDc dc_;
    platform::win32::SelectedObject selected_;
    TEXTMETRICA metrics_{};
};

inline std::string textOf(HWND window) {
    const int length = ::GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextA(window, text.data(), length + 1)));
    return text;
}

// The rows of a report-view list, its columns split by tabs, each row ended by CR LF.
inline std::string listText(HWND list) {
    const int rows = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    std::string text;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            char cell[2048] = {};
            LVITEMA item{};
            item.iSubItem = column;
            item.pszText = cell;
            item.cchTextMax = sizeof cell;
            ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
            if (column > 0) text += '\t';
            text += cell;
        }
        text += "\r\n";
    }
    return text;
}

inline std::string className(HWND window) {
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

}  // namespace pontix::app

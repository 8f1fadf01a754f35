#include "app/win32/ListView.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "app/win32/Layout.h"
#include "platform/win32/Owned.h"

namespace pontix::app {

void addColumns(HWND list, std::span<const char* const> headings) {
    const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_LABELTIP | LVS_EX_DOUBLEBUFFER;
    ::SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
    for (std::size_t i = 0; i < headings.size(); ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<char*>(headings[i]);
        column.cx = 100;
        column.iSubItem = static_cast<int>(i);
        ::SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
}

void copyIntoBuffer(char* buffer, int size, const std::string& text) {
    if (buffer == nullptr || size <= 0) return;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    const std::size_t length = std::min(room, text.size());
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

void sizeColumnsToText(HWND list, std::span<const char* const> headings, std::size_t rows,
                       const std::function<const std::string&(std::size_t row, int column)>& text, int margin,
                       int dpi) {
    HDC dc = ::GetDC(list);
    if (dc == nullptr) return;
    {
        const platform::win32::SelectedObject font(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(list, WM_GETFONT, 0, 0)));
        const auto widthOf = [&](const std::string& shown) {
            SIZE size{};
            ::GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
            return size.cx;
        };
        for (std::size_t column = 0; column < headings.size(); ++column) {
            LONG widest = widthOf(headings[column]);
            for (std::size_t row = 0; row < rows; ++row) widest = std::max(widest, widthOf(text(row, static_cast<int>(column))));
            ::SendMessageA(list, LVM_SETCOLUMNWIDTH, column, widest + scaled(margin, dpi));
        }
    }
    ::ReleaseDC(list, dc);
}

}  // namespace pontix::app

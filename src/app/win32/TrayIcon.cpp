#include "app/win32/TrayIcon.h"

#include <algorithm>
#include <cstring>

namespace pontix::app {

static_assert(sizeof(void*) != 4 || kTrayRecordSize == 88);

namespace {

NOTIFYICONDATAA recordFor(HWND owner) {
    NOTIFYICONDATAA data{};
    data.cbSize = kTrayRecordSize;
    data.hWnd = owner;
    data.uID = kTrayIconId;
    return data;
}

}  // namespace

NOTIFYICONDATAA trayRecordForAdding(HWND owner, HICON icon, const std::string& tooltip) {
    NOTIFYICONDATAA data = recordFor(owner);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WMAPP_NOTIFYCALLBACK;
    data.hIcon = icon;
    // The shell reads only the first-generation field: the text and its NUL must fit in it.
    const std::size_t length = std::min(tooltip.size(), kTooltipField - 1);
    std::memcpy(data.szTip, tooltip.data(), length);
    data.szTip[length] = '\0';
    return data;
}

NOTIFYICONDATAA trayRecordForRemoving(HWND owner) { return recordFor(owner); }

void TrayIcon::add(const std::string& tooltip) {
    wanted_ = true;
    tooltip_ = tooltip;
    NOTIFYICONDATAA data = trayRecordForAdding(owner_, icon_, tooltip);
    if (shown_) {
        ::Shell_NotifyIconA(NIM_MODIFY, &data);
        return;
    }
    shown_ = ::Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
}

void TrayIcon::remove() {
    wanted_ = false;
    NOTIFYICONDATAA data = trayRecordForRemoving(owner_);
    ::Shell_NotifyIconA(NIM_DELETE, &data);
    shown_ = false;
}

void TrayIcon::taskbarCreated() {
    if (!wanted_) return;
    // The new taskbar holds no icon of ours, whatever the old one did.
    shown_ = false;
    add(tooltip_);
}

}  // namespace pontix::app

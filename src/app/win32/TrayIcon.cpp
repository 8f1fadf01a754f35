#include "app/win32/TrayIcon.h"

#include <shellapi.h>

#include <cstring>

namespace pontix::app {

namespace {

// The first-generation record: every Windows shell takes it, and on 32-bit it is 88 bytes.
NOTIFYICONDATAA recordFor(HWND owner) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = owner;
    data.uID = kTrayIconId;
    return data;
}

}  // namespace

void TrayIcon::add(const std::string& tooltip) {
    NOTIFYICONDATAA data = recordFor(owner_);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WMAPP_NOTIFYCALLBACK;
    data.hIcon = icon_;
    const std::size_t length = std::min(tooltip.size(), sizeof data.szTip - 1);
    std::memcpy(data.szTip, tooltip.data(), length);
    data.szTip[length] = '\0';
    if (shown_) {
        ::Shell_NotifyIconA(NIM_MODIFY, &data);
        return;
    }
    shown_ = ::Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
}

void TrayIcon::remove() {
    NOTIFYICONDATAA data = recordFor(owner_);
    ::Shell_NotifyIconA(NIM_DELETE, &data);
    shown_ = false;
}

}  // namespace pontix::app

/*
 * Keeps one notification-area icon in step with what the program wants. Free functions build the
 * shell's records; TrayIcon remembers whether the icon is wanted and whether the shell has
 * accepted it. Changes of tooltip or trouble text go through update, which adds the icon or
 * modifies the one there, a trouble text taking precedence over the tooltip.
 */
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
    // Window and id together name the icon to the shell, so adding, changing and removing must use
    // the same pair.
    data.uID = kTrayIconId;
    return data;
}

// The text and its NUL fit in the field.
void copyCut(char* field, std::size_t fieldSize, const std::string& text) {
    // A field of 64 takes at most 63 characters and the NUL.
    const std::size_t length = std::min(text.size(), fieldSize - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

}  // namespace

NOTIFYICONDATAA trayRecordForAdding(HWND owner, HICON icon, const std::string& tooltip) {
    NOTIFYICONDATAA data = recordFor(owner);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WMAPP_NOTIFYCALLBACK;
    data.hIcon = icon;
    // The shell reads only the first-generation field: the text and its NUL must fit in it.
    copyCut(data.szTip, kTooltipField, tooltip);
    return data;
}

NOTIFYICONDATAA trayRecordForRemoving(HWND owner) { return recordFor(owner); }

NOTIFYICONDATAA trayRecordForBalloon(HWND owner, const std::string& title, const std::string& text) {
    NOTIFYICONDATAA data = recordFor(owner);
    // The balloon's fields lie beyond the first-generation record, so the larger size must be
    // announced for the shell to read them.
    data.cbSize = kBalloonRecordSize;
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_WARNING;
    copyCut(data.szInfoTitle, kBalloonTitleField, title);
    copyCut(data.szInfo, kBalloonTextField, text);
    return data;
}

void TrayIcon::add(const std::string& tooltip) {
    wanted_ = true;
    tooltip_ = tooltip;
    update();
}

void TrayIcon::showTrouble(const std::string& text) {
    trouble_ = text;
    // Before add, the text is only stored; the first update then shows it.
    if (wanted_) update();
}

void TrayIcon::clearTrouble() {
    trouble_.clear();
    if (wanted_) update();
}

void TrayIcon::balloon(const std::string& title, const std::string& text) {
    if (!shown_) return;
    NOTIFYICONDATAA data = trayRecordForBalloon(owner_, title, text);
    ::Shell_NotifyIconA(NIM_MODIFY, &data);
}

void TrayIcon::update() {
    NOTIFYICONDATAA data =
        trouble_.empty() ? trayRecordForAdding(owner_, icon_, tooltip_) : trayRecordForAdding(owner_, warningIcon_, trouble_);
    if (shown_) {
        ::Shell_NotifyIconA(NIM_MODIFY, &data);
        return;
    }
    // If the shell refuses, this stays false and the next update tries to add again.
    shown_ = ::Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
}

void TrayIcon::remove() {
    // Cleared so that later trouble or a new taskbar does not bring the icon back.
    wanted_ = false;
    NOTIFYICONDATAA data = trayRecordForRemoving(owner_);
    ::Shell_NotifyIconA(NIM_DELETE, &data);
    shown_ = false;
}

void TrayIcon::taskbarCreated() {
    if (!wanted_) return;
    // The new taskbar holds no icon of ours, whatever the old one did.
    shown_ = false;
    // A trouble text still set is shown again too, since update prefers it.
    add(tooltip_);
}

}  // namespace pontix::app

#pragma once
// The program's one tray icon. Mouse events on it come back to the owner window as
// WMAPP_NOTIFYCALLBACK with the mouse message in lParam.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace pontix::app {

inline constexpr UINT WMAPP_NOTIFYCALLBACK = WM_APP + 1;
inline constexpr UINT kTrayIconId = 1;
// The first-generation record, which every shell takes: 88 bytes on 32-bit Windows, with a
// tooltip field of 64 characters.
inline constexpr DWORD kTrayRecordSize = NOTIFYICONDATAA_V1_SIZE;
inline constexpr std::size_t kTooltipField = 64;

// The record for adding the icon: message, icon and tooltip, the tooltip cut to its field.
NOTIFYICONDATAA trayRecordForAdding(HWND owner, HICON icon, const std::string& tooltip);
// The record for removing it.
NOTIFYICONDATAA trayRecordForRemoving(HWND owner);

class TrayIcon {
public:
    TrayIcon(HWND owner, HICON icon) : owner_(owner), icon_(icon) {}
    // Adding while the icon is shown leaves the one icon in place.
    void add(const std::string& tooltip);
    void remove();
    // The taskbar was created again (Explorer restarted, or started after the program):
    // the icon it lost is added again, when the program still wants it.
    void taskbarCreated();
    bool shown() const { return shown_; }

private:
    HWND owner_;
    HICON icon_;
    std::string tooltip_;
    bool wanted_ = false;
    bool shown_ = false;
};

}  // namespace pontix::app

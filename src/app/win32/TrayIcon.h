#pragma once
// The program's one tray icon. Mouse events on it come back to the owner window as
// WMAPP_NOTIFYCALLBACK with the mouse message in lParam.
#include <windows.h>

#include <string>

namespace pontix::app {

inline constexpr UINT WMAPP_NOTIFYCALLBACK = WM_APP + 1;
inline constexpr UINT kTrayIconId = 1;

class TrayIcon {
public:
    TrayIcon(HWND owner, HICON icon) : owner_(owner), icon_(icon) {}
    // Adding while the icon is shown leaves the one icon in place.
    void add(const std::string& tooltip);
    void remove();
    bool shown() const { return shown_; }

private:
    HWND owner_;
    HICON icon_;
    bool shown_ = false;
};

}  // namespace pontix::app

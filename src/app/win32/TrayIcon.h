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
// Balloons need the second-generation record (Windows 2000 and later).
inline constexpr DWORD kBalloonRecordSize = NOTIFYICONDATAA_V2_SIZE;
inline constexpr std::size_t kBalloonTitleField = 64;
inline constexpr std::size_t kBalloonTextField = 256;

// The record for adding the icon: message, icon and tooltip, the tooltip cut to its field.
NOTIFYICONDATAA trayRecordForAdding(HWND owner, HICON icon, const std::string& tooltip);
// The record for removing it.
NOTIFYICONDATAA trayRecordForRemoving(HWND owner);
// The record for a warning balloon over the icon: title and text cut to their fields.
NOTIFYICONDATAA trayRecordForBalloon(HWND owner, const std::string& title, const std::string& text);

class TrayIcon {
public:
    TrayIcon(HWND owner, HICON icon, HICON warningIcon)
        : owner_(owner), icon_(icon), warningIcon_(warningIcon != nullptr ? warningIcon : icon) {}
    // Adding while the icon is shown leaves the one icon in place.
    void add(const std::string& tooltip);
    // The warning variant, when it is made after the icon (nothing: the program's icon).
    void setWarningIcon(HICON warningIcon) { warningIcon_ = warningIcon != nullptr ? warningIcon : icon_; }
    void remove();
    // The warning variant with its own tooltip, until `clearTrouble`.
    void showTrouble(const std::string& text);
    void clearTrouble();
    // Shown only while the icon is; the shell queues and times it, the program never waits.
    void balloon(const std::string& title, const std::string& text);
    bool inTrouble() const { return !trouble_.empty(); }
    // What the icon shows now: the program's icon or its warning variant, and the tooltip.
    HICON currentIcon() const { return trouble_.empty() ? icon_ : warningIcon_; }
    const std::string& currentTooltip() const { return trouble_.empty() ? tooltip_ : trouble_; }
    // The taskbar was created again (Explorer restarted, or started after the program):
    // the icon it lost is added again, when the program still wants it.
    void taskbarCreated();
    bool shown() const { return shown_; }

private:
    void update();

    HWND owner_;
    HICON icon_;
    HICON warningIcon_;
    std::string tooltip_;
    std::string trouble_;
    bool wanted_ = false;
    bool shown_ = false;
};

}  // namespace pontix::app

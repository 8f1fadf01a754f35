#pragma once
#include <string>

namespace pontix::platform {

// The program's presence on the desktop: its main window and its tray icon.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void hideMainWindow() = 0;
    virtual void showMainWindow() = 0;
    // Ends the program through the main window's unload path.
    virtual void unloadMainWindow() = 0;
    virtual void addTrayIcon() = 0;
    virtual void removeTrayIcon() = 0;
    // The icon's warning state: the warning variant, with `text` as its tooltip.
    virtual void showTrouble(const std::string& text) = 0;
    // Back to the program's own icon and tooltip.
    virtual void clearTrouble() = 0;
    // The tray's own notification: never modal, never takes the focus.
    virtual void balloon(const std::string& title, const std::string& text) = 0;
    // Shows a folder to the user in the system's file browser, that folder and nothing else.
    virtual void openFolder(const std::string& folder) = 0;
};

}  // namespace pontix::platform

#pragma once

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
};

}  // namespace pontix::platform

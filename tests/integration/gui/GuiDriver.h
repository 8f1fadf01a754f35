#pragma once
// Drives the real Pontix.exe from outside, as a user and Windows would: it starts the program
// in a program folder of its own, finds its windows, types into its controls, clicks its
// buttons and its tray icon, and answers its message boxes.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/SettingsForm.h"
#include "platform/win32/Owned.h"

namespace pontix::guitest {

// Waits for a condition, up to a generous limit, letting the program run meanwhile.
bool waitUntil(const std::function<bool()>& condition, DWORD limitMs = 30000);

class PontixProcess {
public:
    // Copies the executable into the program folder and starts it there; returns once its
    // start-up is over and it waits for input.
    PontixProcess(const std::string& executable, const std::string& programFolder);
    ~PontixProcess();
    PontixProcess(const PontixProcess&) = delete;
    PontixProcess& operator=(const PontixProcess&) = delete;

    bool started() const { return process_.valid(); }
    // Lets the program run on after this object is gone.
    void leaveRunning();
    bool running() const;
    bool waitForEnd(DWORD limitMs = 30000) const;
    DWORD exitCode() const;
    DWORD threadId() const { return threadId_; }
    HWND mainWindow() const { return mainWindow_; }

    // The windows of the program's thread with this class (and caption, when given).
    std::vector<HWND> windows(const char* className, const char* caption = nullptr) const;
    // The message box the program shows, once it is there.
    HWND waitForMessageBox() const;
    // Sends a message and returns once the program has handled it.
    bool responds() const;

private:
    platform::win32::OwnedHandle process_;
    DWORD processId_ = 0;
    DWORD threadId_ = 0;
    HWND mainWindow_ = nullptr;
};

HWND control(HWND mainWindow, const core::DescrizioneCampo& campo);
HWND control(HWND mainWindow, int id);
std::string textOf(HWND window);
// The rows of another process's report-view list: columns split by tabs, rows ended by CR LF.
std::string listText(HWND list);
// Selects a row of another process's report-view list, as a click on it does.
bool selectListRow(HWND list, int row);
// Types a text into a field the way a paste does: the control's text changes at once.
void typeInto(HWND mainWindow, const core::DescrizioneCampo& campo, const std::string& text);
// Types a text key by key, as the keyboard does.
void typeKeys(HWND control, const std::string& text);
void click(HWND button);
// A mouse event on the tray icon, as the shell reports it to the icon's window.
void trayEvent(HWND mainWindow, UINT mouseMessage);
// A menu command, posted as the menu does: it may open a modal box in the program.
void menuCommand(HWND mainWindow, int id);
// A menu command that opens nothing modal: returns once the program has handled it.
void sendCommand(HWND mainWindow, int id);
// Whether the shell holds a tray icon with this window and id.
bool trayIconShown(HWND mainWindow, UINT id);
// The text of a message box, its buttons, and whether it shows an icon.
std::string messageBoxText(HWND box);
bool messageBoxHasIcon(HWND box);

// The keys of an INI file's section, in file order, with their values as stored.
std::vector<std::pair<std::string, std::string>> iniEntries(const std::string& file,
                                                             const std::string& section);
std::optional<std::string> iniValue(const std::string& file, const std::string& section,
                                    const std::string& key);

}  // namespace pontix::guitest

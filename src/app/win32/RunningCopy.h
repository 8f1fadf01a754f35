#pragma once
// The copy of the program that runs from a folder, as a second start of the same folder meets it:
// the running copy's main window bears the folder's key, and the second start asks that window
// to show itself, as a click on the tray icon does, then ends. On Windows 10 and 11 the icon
// often sits out of sight, and the Start menu is the technician's way back to the window.
#include <windows.h>

#include <string>

namespace pontix::app {

// The main window's registered message: show yourself, in the foreground.
inline constexpr const char* kShowMessageName = "PontixMostra";

// Marks the main window of the copy that holds the folder, so that a later start of the same
// folder finds it, however it names the folder; and takes the mark off before the window goes.
void markAsFolderCopy(HWND mainWindow, const std::string& programFolder);
void unmarkFolderCopy(HWND mainWindow, const std::string& programFolder);

// The running copy's window, told to show itself and given the right to come to the
// foreground, which Windows refuses a program in the background. A copy that is starting has
// its window marked a moment later, and is waited for. False when no window of the folder's
// copy was found.
bool bringUpRunningCopy(const std::string& programFolder);

}  // namespace pontix::app

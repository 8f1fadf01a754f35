#pragma once
// The main window: a thin layer that forwards its events to the application object and keeps
// the tray icon. No device logic lives here.
#include <windows.h>

#include <memory>
#include <string>

#include "app/win32/TrayIcon.h"
#include "core/Application.h"
#include "platform/Shell.h"

namespace pontix::app {

class MainWindow final : public platform::Shell {
public:
    MainWindow(HINSTANCE instance, std::string caption);
    ~MainWindow() override;

    // Creates the (hidden) window and its timer; false when the system refused.
    bool create();
    // Runs the load handler: the whole start-up, ending hidden behind the tray icon.
    void load(core::Application& application);
    HWND handle() const { return window_; }

    void hideMainWindow() override;
    void showMainWindow() override;
    void unloadMainWindow() override;
    void addTrayIcon() override;
    void removeTrayIcon() override;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void onCommand(int id);
    void onTrayEvent(UINT mouseMessage);
    void onTimer();

    HINSTANCE instance_;
    std::string caption_;
    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    std::unique_ptr<TrayIcon> tray_;
    core::Application* app_ = nullptr;
    UINT taskbarCreated_ = 0;
};

}  // namespace pontix::app

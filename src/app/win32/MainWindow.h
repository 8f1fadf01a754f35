#pragma once
// The main window: a thin layer that mirrors the settings form into its controls, forwards
// its events to the application object and keeps the tray icon. No device logic lives here.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/win32/WindowProcedure.h"
#include "app/win32/AboutBox.h"
#include "app/win32/ChangeWaker.h"
#include "app/win32/FormView.h"
#include "app/win32/OwnedGdi.h"
#include "app/win32/ReceiptToolWindows.h"
#include "app/win32/TrayIcon.h"
#include "app/win32/UltimiLavoriWindow.h"
#include "app/win32/VerificaDispositiviWindow.h"
#include "program/Application.h"
#include "platform/Shell.h"
#include "platform/win32/Win32FolderWatch.h"

namespace pontix::app {

// The registered window message that ends Pontix the way "Esci" answered "Si" does, without the
// question: the installer and the uninstaller send it to the copy they are about to replace.
// No job starts after it, and the jobs in flight finish first.
// Its answer says the close will come, and within how many seconds at most (the longest the jobs
// in flight may still take); a program that does not know the message answers 0. The least
// answer is the one every earlier Pontix gave, whatever it had in flight, for which the
// installer waits its usual two minutes.
inline constexpr const char* kCloseMessageName = "PontixChiudi";
inline constexpr LRESULT kCloseMessageAccepted = 1;
// The class of the main window, by which the installer and the tools find it (hidden behind the
// tray icon, it is a top-level window all the same).
inline constexpr const char* kMainWindowClass = "PontixMainWindow";

// The close message's answer for jobs in flight that may take `hundredths` more: whole seconds,
// rounded up, at least `kCloseMessageAccepted`.
constexpr LRESULT closeAnswerFor(std::int64_t hundredths) {
    const std::int64_t seconds = hundredths <= 0 ? 0 : (hundredths + 99) / 100;
    return seconds < kCloseMessageAccepted ? kCloseMessageAccepted : static_cast<LRESULT>(seconds);
}

class MainWindow final : public platform::Shell {
public:
    MainWindow(HINSTANCE instance, std::string caption);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates the (hidden) window and its tray icon's record; its menus and icons come with its
    // first opening. False when the system refused.
    bool create();
    // Shows the application's settings form in the window's controls, then runs the load
    // handler: the whole start-up, ending hidden behind the tray icon. The receipt printer's
    // tool windows work with its settings, `ricevute`.
    void load(program::Application& application, receipt::ConfigurazioneRicevute& ricevute);
    // The window of the copy that holds `programFolder`: a later start of the folder finds it
    // and has it shown (app/win32/RunningCopy.h).
    void markAsFolderCopy(const std::string& programFolder);
    // Keyboard handling of the window and its tool windows (Tab, Enter, Escape); true when the
    // message was used up.
    bool routeDialogMessage(MSG& message);
    // The program's loop gives every device whose time has come its turn, then sleeps for
    // this long at most (INFINITE: until a message comes).
    void eseguiDispositivi();
    DWORD millisecondiAlProssimo() const;
    // What keeps the devices going inside a modal loop, which waits neither for their due times
    // nor for the changes in their folders: a timer for the next due time, and a thread that
    // posts a message at a change in `folders`. Off while the program's loop waits itself, on
    // while it dispatches.
    void followChanges(platform::win32::Win32FolderWatch& folders);
    void pauseTimer();
    void resumeTimer();

    // Called once the unload path has run: every clean end passes there ("Esci" answered Yes,
    // the close message, the session's end).
    void whenUnloaded(std::function<void()> unloaded) { whenUnloaded_ = std::move(unloaded); }

    HWND handle() const { return window_; }
    HWND aboutBox() const { return about_.handle(); }
    HWND testU295() const { return testU295_.handle(); }
    HWND printerPorts() const { return printerPorts_.handle(); }
    HWND ultimiLavori() const { return ultimiLavori_.handle(); }
    HWND verificaDispositivi() const { return verifica_.handle(); }

    void hideMainWindow() override;
    void showMainWindow() override;
    void unloadMainWindow() override;
    void addTrayIcon() override;
    void removeTrayIcon() override;
    void showTrouble(const std::string& text) override;
    void clearTrouble() override;
    void balloon(const std::string& title, const std::string& text) override;
    void openFolder(const std::string& folder) override;
    const TrayIcon* tray() const { return tray_.get(); }

private:
    template <typename Owner>
    friend LRESULT CALLBACK windowProcedureOf(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void openView();
    void dressForShowing();
    HICON trayIcon() const;
    void applyDpi(int dpi);
    void sizeInsideTo(int width, int height);
    void centreOnScreen();
    void onCommand(int id, int code);
    void onButton(Pulsante pulsante);
    void onTrayEvent(UINT mouseMessage);
    void onActivate(bool active);
    void requestExit();
    LRESULT onCloseMessage();
    void handling(const std::function<void()>& handler);
    void closeWhenIdle();
    void armaTimer();
    void onDestroy();

    HINSTANCE instance_;
    std::string caption_;
    HWND window_ = nullptr;
    OwnedIcon icon_;
    OwnedIcon smallIcon_;
    OwnedIcon warningIcon_;
    OwnedFont font_;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<FormView> view_;
    AboutBox about_;
    TestU295Window testU295_;
    PrinterPortsWindow printerPorts_;
    UltimiLavoriWindow ultimiLavori_;
    VerificaDispositiviWindow verifica_;
    program::Application* app_ = nullptr;
    HWND focus_ = nullptr;  // the field that had the keyboard when the window was left
    std::unique_ptr<ChangeWaker> waker_;
    platform::win32::Win32FolderWatch* folders_ = nullptr;  // tells `waker_` when to wait again
    UINT taskbarCreated_ = 0;
    UINT closeMessage_ = 0;
    UINT showMessage_ = 0;
    std::string folderMarked_;  // the program folder whose copy this window is, once marked
    // Handlers running now (a menu command, a button, a tick); a message box inside one of
    // them dispatches messages, so a close that comes meanwhile waits for them to end.
    int handlersRunning_ = 0;
    bool closeRequested_ = false;
    bool askingToExit_ = false;
    bool unloaded_ = false;
    std::function<void()> whenUnloaded_;
};

}  // namespace pontix::app

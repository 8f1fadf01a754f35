#include "app/win32/MainWindow.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

#include "app/win32/CommonControls.h"
#include "app/win32/Layout.h"
#include "app/win32/PortQuestion.h"
#include "app/win32/RunningCopy.h"
#include "app/win32/SupportPackage.h"
#include "app/win32/resource.h"
#include "core/WhileRunning.h"
#include "courtesy/DispositivoPreconto.h"

namespace pontix::app {

namespace {

// Set to the nearest time a device falls due. The loop in WinMain wakes for it as well; the
// timer is what keeps the devices going inside a modal loop (a message box, a menu, a move of
// the window), which dispatches timer messages but never comes back to that loop.
constexpr UINT_PTR kTimerDispositivi = 1;
// Without the thread that wakes the window at a change, the timer comes at least every poll
// interval inside a modal loop, so that a change is taken in there as at a device's tick.
constexpr DWORD kIntervalloNelCicloModale = static_cast<DWORD>(program::kIntervalloPolling * 10);
// Posted by that thread: a change in a folder a device looks at.
constexpr UINT WMAPP_CAMBIO = WM_APP + 2;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

HMENU createMainMenu() {
    HMENU menu = ::CreateMenu();
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuA(file, MF_STRING, IDM_ESCI, "Esci");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
    HMENU tools = ::CreatePopupMenu();
    ::AppendMenuA(tools, MF_STRING, IDM_STR_U295, "Epson TM-U295");
    ::AppendMenuA(tools, MF_STRING, IDM_STAMPA_PORTE, "Stampanti - Porte");
    ::AppendMenuA(tools, MF_STRING, IDM_ULTIMI_LAVORI, "Ultimi lavori");
    ::AppendMenuA(tools, MF_STRING, IDM_VERIFICA, "Verifica dispositivi");
    ::AppendMenuA(tools, MF_STRING, IDM_ASSISTENZA, "Pacchetto per l'assistenza");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), "Strumenti");
    ::AppendMenuA(menu, MF_STRING, IDM_ABOUT, "About");
    return menu;
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, std::string caption)
    : instance_(instance),
      caption_(std::move(caption)),
      about_(instance),
      testU295_(instance),
      printerPorts_(instance),
      ultimiLavori_(instance),
      verifica_(instance) {}

MainWindow::~MainWindow() {
    if (folders_ != nullptr) folders_->whenRearmed(nullptr);
    if (window_ != nullptr) ::DestroyWindow(window_);
}

bool MainWindow::create() {
    smallIcon_ = loadProgramIcon(instance_, ::GetSystemMetrics(SM_CXSMICON));
    if (!smallIcon_) icon_ = loadProgramIcon(instance_, ::GetSystemMetrics(SM_CXICON));
    if (!registerWindowClass<MainWindow>(instance_, kMainWindowClass)) return false;
    window_ = ::CreateWindowExA(WS_EX_CONTROLPARENT, kMainWindowClass, caption_.c_str(), kStyle,
                                CW_USEDEFAULT, CW_USEDEFAULT, kInnerWidth, innerHeight(), nullptr,
                                nullptr, instance_, this);
    if (window_ == nullptr) return false;
    tray_ = std::make_unique<TrayIcon>(window_, trayIcon(), nullptr);
    // Explorer sends this when the taskbar is created again after a crash, or late after
    // logon: the icon must be added again or the program can no longer be reached.
    taskbarCreated_ = ::RegisterWindowMessageA("TaskbarCreated");
    closeMessage_ = ::RegisterWindowMessageA(kCloseMessageName);
    showMessage_ = ::RegisterWindowMessageA(kShowMessageName);
    return true;
}

void MainWindow::markAsFolderCopy(const std::string& programFolder) {
    folderMarked_ = programFolder;
    app::markAsFolderCopy(window_, programFolder);
}

void MainWindow::load(program::Application& application, receipt::ConfigurazioneRicevute& ricevute) {
    app_ = &application;
    testU295_.bind(application.context(), ricevute);
    printerPorts_.bind(application.context());
    ultimiLavori_.bind(application);
    verifica_.bind(application);
    // Laid out when first opened; in the middle of the screen already, as a message box of the
    // start-up is placed over its owner.
    centreOnScreen();
    // The start-up may show a message box, which dispatches a close that comes meanwhile.
    handling([&] { app_->Form_Load(); });
    armaTimer();
}

bool MainWindow::routeDialogMessage(MSG& message) {
    const ToolWindow* const tools[] = {&about_, &testU295_, &printerPorts_, &ultimiLavori_, &verifica_};
    for (const ToolWindow* tool : tools) {
        if (HWND window = tool->handle(); window != nullptr && ::IsDialogMessageA(window, &message)) return true;
    }
    return window_ != nullptr && ::IsDialogMessageA(window_, &message);
}

// The window's controls, menu bar and icons are made when it is first opened: a program that
// spends its life behind its tray icon starts without them, and the controls show the settings
// as they are then.
void MainWindow::openView() {
    if (view_ || app_ == nullptr) return;
    app_->primaApertura();
    dressForShowing();
    useCommonControls();
    view_ = std::make_unique<FormView>(app_->context().form);
    view_->create(window_, instance_);
    // Sized at its scaling with its menu bar, and in the middle again at that size.
    applyDpi(dpiOf(window_));
    centreOnScreen();
}

// The menu is the window's from now on and goes with it.
void MainWindow::dressForShowing() {
    if (!icon_) icon_ = loadProgramIcon(instance_, ::GetSystemMetrics(SM_CXICON));
    ::SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
    ::SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
    ::SetMenu(window_, createMainMenu());
}

void MainWindow::applyDpi(int dpi) {
    if (view_) {
        font_ = createUiFont(dpi);
        view_->applyLayout(dpi, font_.get());
    }
    sizeInsideTo(scaled(kInnerWidth, dpi), scaled(innerHeight(), dpi));
}

// Sized by what the frame really takes, so a menu bar or a frame of any thickness leaves
// the inside at its size.
void MainWindow::sizeInsideTo(int width, int height) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        RECT outer{}, inner{};
        ::GetWindowRect(window_, &outer);
        ::GetClientRect(window_, &inner);
        const int dx = width - (inner.right - inner.left);
        const int dy = height - (inner.bottom - inner.top);
        if (dx == 0 && dy == 0) return;
        ::SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left + dx,
                       outer.bottom - outer.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MainWindow::centreOnScreen() {
    RECT area{}, outer{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    ::GetWindowRect(window_, &outer);
    const int x = area.left + (area.right - area.left - (outer.right - outer.left)) / 2;
    const int y = area.top + (area.bottom - area.top - (outer.bottom - outer.top)) / 2;
    ::SetWindowPos(window_, nullptr, x > area.left ? x : area.left, y > area.top ? y : area.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::hideMainWindow() {
    if (!unloaded_) ::ShowWindow(window_, SW_HIDE);
}

void MainWindow::showMainWindow() {
    if (unloaded_) return;
    openView();
    const bool opening = !::IsWindowVisible(window_);
    ::ShowWindow(window_, ::IsIconic(window_) ? SW_RESTORE : SW_SHOW);
    // Painted whole before anything else runs, so a tick never shows a half-drawn window.
    ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::SetForegroundWindow(window_);
    // Opened, it is ready for the keyboard; shown again while open, it stays where the user was.
    if (opening && view_) view_->focusFirstField();
}

void MainWindow::unloadMainWindow() {
    if (!unloaded_) ::DestroyWindow(window_);
}

// After the unload the icon stays removed, whatever a handler still running asks for.
void MainWindow::addTrayIcon() {
    if (!unloaded_) tray_->add(caption_);
}

void MainWindow::removeTrayIcon() { tray_->remove(); }

HICON MainWindow::trayIcon() const { return smallIcon_ ? smallIcon_.get() : icon_.get(); }

// Drawn when the first trouble comes: most runs never need it.
void MainWindow::showTrouble(const std::string& text) {
    if (unloaded_) return;
    if (!warningIcon_) {
        warningIcon_ = createWarningIcon(trayIcon(), ::GetSystemMetrics(smallIcon_ ? SM_CXSMICON : SM_CXICON));
        tray_->setWarningIcon(warningIcon_.get());
    }
    tray_->showTrouble(text);
}

void MainWindow::clearTrouble() {
    if (!unloaded_) tray_->clearTrouble();
}

void MainWindow::balloon(const std::string& title, const std::string& text) {
    if (!unloaded_) tray_->balloon(title, text);
}

// The folder is opened, never run: only a folder that exists is named to the shell.
void MainWindow::openFolder(const std::string& folder) {
    const DWORD attributes = ::GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return;
    ::ShellExecuteA(window_, "open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == taskbarCreated_ && taskbarCreated_ != 0) {
        if (tray_ && !unloaded_) tray_->taskbarCreated();
        return 0;
    }
    if (message == closeMessage_ && closeMessage_ != 0) return onCloseMessage();
    // A second start of the folder: shown as a click on the tray icon shows it.
    if (message == showMessage_ && showMessage_ != 0) {
        showMainWindow();
        return 0;
    }
    switch (message) {
    case WMAPP_NOTIFYCALLBACK:
        onTrayEvent(LOWORD(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == kTimerDispositivi) eseguiDispositivi();
        return 0;
    case WM_COPYDATA:
        return app_ != nullptr && !unloaded_ ? answerCopyData(*app_, *reinterpret_cast<const COPYDATASTRUCT*>(lParam)) : 0;
    case WMAPP_CAMBIO:
        if (waker_) waker_->delivered();
        eseguiDispositivi();
        return 0;
    case WM_COMMAND:
        handling([&] { onCommand(LOWORD(wParam), HIWORD(wParam)); });
        return 0;
    case WM_ACTIVATE:
        // Activated while minimised, it has nothing to show the keyboard in yet.
        if (LOWORD(wParam) == WA_INACTIVE || HIWORD(wParam) == 0) onActivate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_CLOSE:
        // An unattended program must not end on a stray click: the close box asks like "Esci".
        handling([&] { requestExit(); });
        return 0;
    case WM_ENDSESSION:
        // Windows is shutting down: the unload path, without a question.
        if (wParam != FALSE) unloadMainWindow();
        return 0;
    case WM_DESTROY:
        onDestroy();
        return 0;
    default:
        return ::DefWindowProcA(window_, message, wParam, lParam);
    }
}

void MainWindow::onCommand(int id, int code) {
    if (app_ == nullptr) return;
    if (view_ && view_->onFieldCommand(id, code)) return;
    if (const auto pulsante = pulsanteOfControl(id)) {
        if (code == BN_CLICKED) onButton(*pulsante);
        return;
    }
    switch (id) {
    // Escape, through the keyboard handling of the window: as "NASCONDI".
    case IDCANCEL: app_->cmdNascondi_Click(); break;
    case IDM_ESCI: requestExit(); break;
    case IDM_ABOUT: about_.show(window_); break;
    case IDM_STR_U295: testU295_.show(window_); break;
    case IDM_STAMPA_PORTE: printerPorts_.show(window_); break;
    case IDM_ULTIMI_LAVORI: ultimiLavori_.show(window_); break;
    case IDM_VERIFICA: verifica_.show(window_); break;
    case IDM_ASSISTENZA: saveSupportPackage(window_, *app_); break;
    default: break;
    }
}

void MainWindow::onButton(Pulsante pulsante) {
    switch (pulsante) {
    case Pulsante::cmdSalva:
        view_->collectAll();
        app_->cmdSalva_Click();
        view_->showSaveNotice(app_->notaSalvataggio());
        break;
    case Pulsante::cmdNascondi:
        app_->cmdNascondi_Click();
        break;
    case Pulsante::Command1:
        app_->stampaDiProva(courtesy::kDispositivoPreconto);
        break;
    }
}

// The field that had the keyboard has it again when the user comes back to the window, as in a
// dialog box; the window itself never keeps it.
void MainWindow::onActivate(bool active) {
    if (!view_) return;
    if (!active) {
        HWND focus = ::GetFocus();
        focus_ = focus != nullptr && ::IsChild(window_, focus) ? focus : nullptr;
        return;
    }
    if (focus_ != nullptr && ::IsWindow(focus_) && ::IsWindowEnabled(focus_)) {
        ::SetFocus(focus_);
    } else {
        view_->focusFirstField();
    }
}

// Only a left-button release on the icon shows the window; a double click shows it through
// its releases like a single click.
void MainWindow::onTrayEvent(UINT mouseMessage) {
    if (mouseMessage == WM_LBUTTONUP) showMainWindow();
}

// One question at a time: a second "Esci" or close while "Chiudere il programma" is open
// is not asked again.
void MainWindow::requestExit() {
    if (askingToExit_ || unloaded_ || app_ == nullptr) return;
    const core::WhileRunning asking(askingToExit_);
    app_->Esci();
}

// The installer's close: no job starts from now on, even while a question on screen keeps the
// close waiting, and the answer tells the installer how long the jobs in flight may still take,
// so that nothing it ends by force is in the middle of a job.
LRESULT MainWindow::onCloseMessage() {
    closeRequested_ = true;
    const std::int64_t left = app_ != nullptr && !unloaded_ ? app_->chiusuraInArrivo() : 0;
    closeWhenIdle();
    return closeAnswerFor(left);
}

// A handler that may run a job or show a message box: a close asked for meanwhile waits for it.
// A handler that fails has ended all the same: a close that came meanwhile still follows, and
// the failure goes on to the caller after it.
void MainWindow::handling(const std::function<void()>& handler) {
    std::exception_ptr failure;
    {
        const core::WhileRunning running(handlersRunning_);
        try {
            handler();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    closeWhenIdle();
    if (failure) std::rethrow_exception(failure);
}

// A close asked for from outside ends the program once no handler runs: a question on screen is
// answered first, and the program ends once the jobs on their way have finished.
void MainWindow::closeWhenIdle() {
    if (!closeRequested_ || handlersRunning_ != 0) return;
    closeRequested_ = false;
    if (app_ != nullptr) {
        app_->chiudiAFineLavoro();
    } else {
        unloadMainWindow();
    }
}

// Each device whose time has come has its turn, up to its next wait; a device already running
// (its message box has brought us here) is left alone. Then the timer is set to the next.
void MainWindow::eseguiDispositivi() {
    handling([&] {
        if (app_ != nullptr && !unloaded_) app_->esegui();
    });
    ultimiLavori_.aggiorna();
    armaTimer();
}

DWORD MainWindow::millisecondiAlProssimo() const {
    if (app_ == nullptr || unloaded_) return INFINITE;
    const std::optional<std::int64_t> due = app_->prossimaScadenza();
    if (!due) return INFINITE;
    const std::int64_t left = *due - app_->context().services.clock.nowHundredths();
    return left <= 0 ? 0 : static_cast<DWORD>(left * 10);
}

void MainWindow::armaTimer() {
    const DWORD due = millisecondiAlProssimo();
    const DWORD most = waker_ && waker_->running() ? INFINITE : kIntervalloNelCicloModale;
    const DWORD wait = due < most ? due : most;
    if (due == INFINITE) {
        ::KillTimer(window_, kTimerDispositivi);
    } else {
        ::SetTimer(window_, kTimerDispositivi, wait < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : wait, nullptr);
    }
}

// The thread waits again as soon as the watches have taken in what it saw: also inside a device's
// turn, which may itself open a message box.
void MainWindow::followChanges(platform::win32::Win32FolderWatch& folders) {
    if (!waker_ && window_ != nullptr) waker_ = std::make_unique<ChangeWaker>(window_, WMAPP_CAMBIO);
    if (!waker_) return;
    folders_ = &folders;
    ChangeWaker& waker = *waker_;
    const auto rearm = [&waker, &folders] { waker.taken(folders.handles(), folders.handlesVersion()); };
    folders.whenRearmed(rearm);
    rearm();
}

void MainWindow::pauseTimer() {
    ::KillTimer(window_, kTimerDispositivi);
    if (waker_) waker_->pause();
}

void MainWindow::resumeTimer() {
    armaTimer();
    if (waker_) waker_->resume();
}

// The unload path. After it the window keeps nothing of the program: the program's objects
// may go before the window object does.
void MainWindow::onDestroy() {
    ::KillTimer(window_, kTimerDispositivi);
    if (!folderMarked_.empty()) unmarkFolderCopy(window_, folderMarked_);
    about_.close();
    testU295_.close();
    printerPorts_.close();
    ultimiLavori_.close();
    verifica_.close();
    if (app_ != nullptr) app_->Form_Unload();
    if (whenUnloaded_) whenUnloaded_();
    unloaded_ = true;
    view_.reset();
    app_ = nullptr;
    ::PostQuitMessage(0);
}

}  // namespace pontix::app

#include "app/win32/MainWindow.h"

#include "app/win32/resource.h"

namespace pontix::app {

namespace {

constexpr const char* kWindowClass = "PontixMainWindow";
constexpr UINT_PTR kTimer1 = 1;
constexpr UINT kTimer1Interval = 500;
// Inner size of the window in pixels at 100 % scaling.
constexpr int kInnerWidth = 650;
constexpr int kInnerHeight = 391;

HMENU createMainMenu() {
    HMENU menu = ::CreateMenu();
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuA(file, MF_STRING, IDM_ESCI, "Esci");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
    HMENU tools = ::CreatePopupMenu();
    ::AppendMenuA(tools, MF_STRING, IDM_STR_U295, "Epson TM-U295");
    ::AppendMenuA(tools, MF_STRING, IDM_STAMPA_PORTE, "Stampanti - Porte");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), "Strumenti");
    ::AppendMenuA(menu, MF_STRING, IDM_ABOUT, "About");
    return menu;
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, std::string caption)
    : instance_(instance), caption_(std::move(caption)) {}

MainWindow::~MainWindow() {
    if (icon_ != nullptr) ::DestroyIcon(icon_);
    if (smallIcon_ != nullptr) ::DestroyIcon(smallIcon_);
}

bool MainWindow::create() {
    icon_ = static_cast<HICON>(::LoadImageA(instance_, MAKEINTRESOURCEA(IDI_PONTIX), IMAGE_ICON,
                                            ::GetSystemMetrics(SM_CXICON),
                                            ::GetSystemMetrics(SM_CYICON), 0));
    smallIcon_ = static_cast<HICON>(::LoadImageA(instance_, MAKEINTRESOURCEA(IDI_PONTIX), IMAGE_ICON,
                                                 ::GetSystemMetrics(SM_CXSMICON),
                                                 ::GetSystemMetrics(SM_CYSMICON), 0));
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &MainWindow::windowProc;
    windowClass.hInstance = instance_;
    windowClass.hIcon = icon_;
    windowClass.hIconSm = smallIcon_;
    windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    if (::RegisterClassExA(&windowClass) == 0) return false;

    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, kInnerWidth, kInnerHeight};
    ::AdjustWindowRect(&frame, style, TRUE);
    window_ = ::CreateWindowExA(0, kWindowClass, caption_.c_str(), style, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                nullptr, createMainMenu(), instance_, this);
    if (window_ == nullptr) return false;
    tray_ = std::make_unique<TrayIcon>(window_, smallIcon_ != nullptr ? smallIcon_ : icon_);
    // Explorer sends this when the taskbar is created again after a crash: the icon must be
    // added again or the program can no longer be reached.
    taskbarCreated_ = ::RegisterWindowMessageA("TaskbarCreated");
    ::SetTimer(window_, kTimer1, kTimer1Interval, nullptr);
    return true;
}

void MainWindow::load(core::Application& application) {
    app_ = &application;
    app_->Form_Load();
}

void MainWindow::hideMainWindow() { ::ShowWindow(window_, SW_HIDE); }

void MainWindow::showMainWindow() {
    ::ShowWindow(window_, SW_SHOW);
    ::SetForegroundWindow(window_);
}

void MainWindow::unloadMainWindow() { ::DestroyWindow(window_); }

void MainWindow::addTrayIcon() { tray_->add(caption_); }

void MainWindow::removeTrayIcon() { tray_->remove(); }

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->window_ = window;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == taskbarCreated_ && taskbarCreated_ != 0) {
        if (tray_->shown()) {
            tray_->remove();
            tray_->add(caption_);
        }
        return 0;
    }
    switch (message) {
    case WMAPP_NOTIFYCALLBACK:
        onTrayEvent(LOWORD(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == kTimer1) onTimer();
        return 0;
    case WM_COMMAND:
        onCommand(LOWORD(wParam));
        return 0;
    case WM_CLOSE:
        // An unattended program must not end on a stray click: the close box asks like "Esci".
        if (app_ != nullptr) app_->Esci();
        return 0;
    case WM_ENDSESSION:
        if (wParam != FALSE) unloadMainWindow();
        return 0;
    case WM_DESTROY:
        ::KillTimer(window_, kTimer1);
        if (app_ != nullptr) app_->Form_Unload();
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcA(window_, message, wParam, lParam);
    }
}

void MainWindow::onCommand(int id) {
    if (app_ == nullptr) return;
    switch (id) {
    case IDM_ESCI: app_->Esci(); break;
    default: break;
    }
}

// Only a left-button release on the icon shows the window; a double click shows it through
// its releases like a single click.
void MainWindow::onTrayEvent(UINT mouseMessage) {
    if (mouseMessage == WM_LBUTTONUP) showMainWindow();
}

void MainWindow::onTimer() {
    if (app_ != nullptr) app_->Timer1_Timer();
}

}  // namespace pontix::app

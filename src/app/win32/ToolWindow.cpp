#include "app/win32/ToolWindow.h"

namespace pontix::app {

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

HMENU asMenu(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

OwnedFont fontOfFace(const char* face, int dpi) {
    LOGFONTA font{};
    font.lfHeight = -::MulDiv(kFontPoints, dpi, 72);
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    return OwnedFont(::CreateFontIndirectA(&font));
}

}  // namespace

ToolWindow::ToolWindow(HINSTANCE instance, const char* className, const char* caption, int width, int height)
    : instance_(instance), className_(className), caption_(caption), width_(width), height_(height) {}

ToolWindow::~ToolWindow() {
    if (window_ != nullptr) ::DestroyWindow(window_);
}

void ToolWindow::show(HWND owner) {
    if (window_ == nullptr && !create(owner)) return;
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::SetForegroundWindow(window_);
}

void ToolWindow::close() {
    if (window_ != nullptr) ::DestroyWindow(window_);
}

bool ToolWindow::create(HWND owner) {
    if (!registerWindowClass<ToolWindow>(instance_, className_)) return false;
    ::CreateWindowExA(kExStyle, className_, caption_, kStyle, CW_USEDEFAULT, CW_USEDEFAULT, width_, height_, owner,
                      nullptr, instance_, this);
    if (window_ == nullptr) return false;
    createControls();
    applyDpi(dpi());
    onCreated();
    placeBeside(owner);
    return true;
}

void ToolWindow::createControls() {
    for (const Controllo& c : controlli()) {
        ::CreateWindowExA(c.exStyle, c.className, c.text.c_str(), WS_CHILD | WS_VISIBLE | c.style, 0, 0, 0, 0,
                          window_, asMenu(c.id), instance_, nullptr);
    }
}

// Fonts and places at the window's scaling, and the inside at its size.
void ToolWindow::applyDpi(int dpi) {
    font_ = createUiFont(dpi);
    faceFont_.reset();
    for (const Controllo& c : controlli()) {
        HWND child = control(c.id);
        if (child == nullptr) continue;
        if (c.face != nullptr && !faceFont_) faceFont_ = fontOfFace(c.face, dpi);
        HFONT font = c.face != nullptr && faceFont_ ? faceFont_.get() : font_.get();
        ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        const Box b = scaled(c.box, dpi);
        ::MoveWindow(child, b.x, b.y, b.width, b.height, TRUE);
    }
    RECT frame{0, 0, scaled(width_, dpi), scaled(height_, dpi)};
    ::AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    ::SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Centred over the main window when it is shown, else over the screen.
void ToolWindow::placeBeside(HWND owner) {
    RECT outer{}, area{};
    ::GetWindowRect(window_, &outer);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    if (owner == nullptr || !::IsWindowVisible(owner) || !::GetWindowRect(owner, &area))
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    ::SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ToolWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Escape closes every tool window.
        if (LOWORD(wParam) == IDCANCEL) {
            close();
        } else {
            onCommand(LOWORD(wParam), HIWORD(wParam));
        }
        return 0;
    case WM_CLOSE:
        close();
        return 0;
    default:
        return ::DefWindowProcA(window_, message, wParam, lParam);
    }
}

}  // namespace pontix::app

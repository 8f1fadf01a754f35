/*
 * Runs the life of a small window whose controls come from a virtual table. show creates the
 * window if there is none and raises it; create lets the derived class settle the size, builds
 * frame and controls, lays them out and centres the result. Messages then arrive at handle, which
 * calls the virtual hooks and lays the table out again when the size changes. Sizes are stored at
 * 100 % scaling and converted with the window's dpi on their way to and from the screen.
 */
#include "app/win32/ToolWindow.h"

#include "app/win32/CommonControls.h"

namespace pontix::app {

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr DWORD kResizableStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD kResizableExStyle = WS_EX_CONTROLPARENT;

// For a child window, the menu argument of CreateWindowExA carries the control's id.
HMENU asMenu(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

OwnedFont fontOfFace(const char* face, int dpi) {
    LOGFONTA font{};
    // A negative height asks for the height of the characters, not of the cell. Points become
    // pixels at 72 to the inch: 9 points at 144 dpi, say, would give -18.
    font.lfHeight = -::MulDiv(kFontPoints, dpi, 72);
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    return OwnedFont(::CreateFontIndirectA(&font));
}

}  // namespace

ToolWindow::ToolWindow(HINSTANCE instance, const char* className, const char* caption, int width, int height,
                       bool resizable)
    : instance_(instance),
      className_(className),
      caption_(caption),
      width_(width),
      height_(height),
      resizable_(resizable),
      restored_{0, 0, width, height} {}

DWORD ToolWindow::style() const { return resizable_ ? kResizableStyle : kStyle; }
DWORD ToolWindow::exStyle() const { return resizable_ ? kResizableExStyle : kExStyle; }

void ToolWindow::setInside(int width, int height) {
    width_ = width;
    height_ = height;
    // Kept in step, so that a window never resized by the user still has a restored size to
    // report.
    restored_ = {0, 0, width, height};
}

void ToolWindow::setSmallestInside(int width, int height) {
    smallestWidth_ = width;
    smallestHeight_ = height;
}

ToolWindow::~ToolWindow() {
    // The derived part is already gone here, so the virtual hooks called while the window goes are
    // the base's empty ones.
    if (window_ != nullptr) ::DestroyWindow(window_);
}

void ToolWindow::show(HWND owner) {
    // Noted before create runs, since window_ is set by the time it returns.
    const bool created = window_ == nullptr;
    if (created && !create(owner)) return;
    ::ShowWindow(window_, showCommand());
    // Shown for the first time, a window may be put back at the size it was created with.
    if (created) fitInside(dpi());
    ::SetForegroundWindow(window_);
}

void ToolWindow::close() {
    if (window_ != nullptr) ::DestroyWindow(window_);
}

bool ToolWindow::create(HWND owner) {
    if (!registerWindowClass<ToolWindow>(instance_, className_)) return false;
    useCommonControls();
    // Has to come before the frame is worked out: the hook may change width_ and height_ through
    // setInside.
    onCreating();
    // Created at its size already, as far as the owner's scaling tells.
    const int expected = owner != nullptr ? dpiOf(owner) : kBaseDpi;
    RECT frame{0, 0, scaled(width_, expected), scaled(height_, expected)};
    ::AdjustWindowRectEx(&frame, style(), FALSE, exStyle());
    ::CreateWindowExA(exStyle(), className_, caption_, style(), CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                      frame.bottom - frame.top, owner, nullptr, instance_, this);
    // The result of CreateWindowExA is not kept. window_ has to be set during that call, by way of
    // the `this` passed as its last argument, so null here means there is no window.
    if (window_ == nullptr) return false;
    // While this is false, followSize ignores WM_SIZE, so the sizes sent during creation and the
    // first fitting cannot overwrite the wanted inside.
    laidOut_ = false;
    createControls();
    // From here the window's own scaling counts; the owner's was only an estimate.
    applyDpi(dpi());
    laidOut_ = true;
    onCreated();
    placeBeside(owner);
    return true;
}

// The controls start with no size or place; placeControls gives them both once the scaling is
// known.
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
        // One extra font is made per pass, from the first face the table names, and shared by
        // every control that names one. If it cannot be made, those controls get the window's
        // font.
        if (c.face != nullptr && !faceFont_) faceFont_ = fontOfFace(c.face, dpi);
        HFONT font = c.face != nullptr && faceFont_ ? faceFont_.get() : font_.get();
        ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    placeControls(dpi);
    onScaled();
    fitInside(dpi);
}

void ToolWindow::fitInside(int dpi) {
    // A maximised window keeps the size the system gave it.
    if (::IsZoomed(window_)) return;
    const int width = scaled(width_, dpi), height = scaled(height_, dpi);
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, style(), FALSE, exStyle());
    ::SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Corrected by what the frame really takes, which may differ from what the system says.
    RECT outer{}, inner{};
    ::GetWindowRect(window_, &outer);
    ::GetClientRect(window_, &inner);
    // If 270 was wanted and the inside came out 268 wide, dx is 2 and the outer width grows by 2.
    const int dx = width - (inner.right - inner.left), dy = height - (inner.bottom - inner.top);
    if (dx != 0 || dy != 0)
        ::SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left + dx, outer.bottom - outer.top + dy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ToolWindow::placeControls(int dpi) {
    // The table is asked for again each time, since a derived class may compute its boxes from
    // inside().
    for (const Controllo& c : controlli()) {
        HWND child = control(c.id);
        if (child == nullptr) continue;
        const Box b = scaled(c.box, dpi);
        ::MoveWindow(child, b.x, b.y, b.width, b.height, TRUE);
    }
}

// The table is laid out again for the new inside, whether dragged, maximised or restored.
void ToolWindow::followSize(int clientWidth, int clientHeight, bool restored) {
    if (!resizable_ || !laidOut_ || clientWidth <= 0 || clientHeight <= 0) return;
    const int at = dpi();
    // Back to 100 % scaling: at 150 %, an inside 1140 pixels wide is stored as 760. This must
    // precede placeControls, whose table may depend on it.
    width_ = ::MulDiv(clientWidth, kBaseDpi, at);
    height_ = ::MulDiv(clientHeight, kBaseDpi, at);
    // Maximising changes the current inside but leaves this one, so the size to go back to is not
    // lost.
    if (restored) restored_ = {0, 0, width_, height_};
    placeControls(at);
}

void ToolWindow::keepSmallest(MINMAXINFO& limits) {
    // A smallest width of 0 means that none was set, and the system's own limits stay.
    if (!resizable_ || smallestWidth_ == 0) return;
    const int at = dpi();
    RECT frame{0, 0, scaled(smallestWidth_, at), scaled(smallestHeight_, at)};
    ::AdjustWindowRectEx(&frame, style(), FALSE, exStyle());
    // Windows limits the outer size, so the smallest inside has been widened by the frame first.
    limits.ptMinTrackSize.x = frame.right - frame.left;
    limits.ptMinTrackSize.y = frame.bottom - frame.top;
}

// Centred over the main window when it is shown, else over the screen.
void ToolWindow::placeBeside(HWND owner) {
    RECT outer{}, area{};
    ::GetWindowRect(window_, &outer);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    // The last test also fills area with the owner's rectangle; if any of the three fails, the
    // work area is used instead.
    if (owner == nullptr || !::IsWindowVisible(owner) || !::GetWindowRect(owner, &area))
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // For an area from 100 to 1100 and a window 400 wide, x is 100 + (1000 - 400) / 2 = 400.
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
    case WM_NOTIFY:
        // The hook's answer goes back to the control, which acts on it for notices such as custom
        // drawing.
        return onNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_SIZE:
        // Minimising is skipped, as it says nothing about the wanted size. A maximised size is
        // followed but not taken as the restored one.
        if (wParam != SIZE_MINIMIZED) followSize(LOWORD(lParam), HIWORD(lParam), wParam == SIZE_RESTORED);
        return 0;
    case WM_GETMINMAXINFO:
        keepSmallest(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_DESTROY:
        onDestroying();
        return 0;
    default:
        return ::DefWindowProcA(window_, message, wParam, lParam);
    }
}

}  // namespace pontix::app

#include "app/win32/AboutBox.h"

#include "app/win32/Layout.h"
#include "app/win32/resource.h"
#include "core/Version.h"

namespace pontix::app {

namespace {

constexpr const char* kAboutClass = "PontixAbout";
// Size of the box's inside and of its picture, at 100 % scaling.
constexpr int kWidth = 440, kHeight = 236;
constexpr int kPicture = 64;
constexpr int kMargin = 12, kLineHeight = 18;
constexpr int kTextX = kMargin + kPicture + 16;
constexpr int kButtonWidth = 90, kButtonHeight = 26;

// "2026-12-18" as "18/12/2026".
std::string italianDate(const std::string& isoDate) {
    if (isoDate.size() != 10) return isoDate;
    return isoDate.substr(8, 2) + "/" + isoDate.substr(5, 2) + "/" + isoDate.substr(0, 4);
}

HMENU asMenu(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

}  // namespace

std::vector<std::string> aboutLines() {
    return {
        std::string("Funziona con ") + kGestaroMinimo + " e successivi",
        std::string("Versione ") + kVersione + " del " + italianDate(kDataRilascio),
        "Pontix - ponte tra Gestaro e le periferiche di cassa",
        "Realizzato dal gruppo di sviluppo Pontix",
        "Assistenza: il rivenditore Gestaro della vostra zona",
        "Copyright (C) 2026 Pontix. Tutti i diritti riservati.",
    };
}

AboutBox::~AboutBox() {
    if (window_ != nullptr) ::DestroyWindow(window_);
}

void AboutBox::show(HWND owner) {
    if (window_ == nullptr && !create(owner)) return;
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::SetForegroundWindow(window_);
}

void AboutBox::close() {
    if (window_ != nullptr) ::DestroyWindow(window_);
}

bool AboutBox::create(HWND owner) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &windowProcedureOf<AboutBox>;
    windowClass.hInstance = instance_;
    windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kAboutClass;
    if (::RegisterClassExA(&windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    window_ = ::CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kAboutClass, "About",
                                style, CW_USEDEFAULT, CW_USEDEFAULT, kWidth, kHeight, owner,
                                nullptr, instance_, this);
    if (window_ == nullptr) return false;
    createContents();
    placeBeside(owner);
    return true;
}

void AboutBox::createContents() {
    const int dpi = dpiOf(window_);
    const auto at = [dpi](int length) { return scaled(length, dpi); };
    font_ = createUiFont(dpi);
    picture_ = loadProgramIcon(instance_, at(kPicture));
    const auto add = [&](const char* className, const char* text, DWORD style, Box box, int id) {
        const Box b = scaled(box, dpi);
        HWND control = ::CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, b.x, b.y,
                                         b.width, b.height, window_, asMenu(id), instance_, nullptr);
        ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        return control;
    };
    HWND picture = add("STATIC", nullptr, SS_ICON | SS_REALSIZECONTROL,
                       {kMargin, kMargin, kPicture, kPicture}, -1);
    ::SendMessageA(picture, STM_SETICON, reinterpret_cast<WPARAM>(picture_.get()), 0);
    const std::vector<std::string> lines = aboutLines();
    int y = kMargin;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        add("STATIC", lines[i].c_str(), SS_LEFTNOWORDWRAP | SS_NOPREFIX,
            {kTextX, y, kWidth - kTextX - kMargin, kLineHeight}, -1);
        // The supplier lines stand apart from the release lines above them.
        y += kLineHeight + (i == 1 ? 14 : 4);
    }
    add("BUTTON", "Chiudi", WS_TABSTOP | BS_DEFPUSHBUTTON,
        {kWidth - kMargin - kButtonWidth, kHeight - kMargin - kButtonHeight, kButtonWidth, kButtonHeight},
        IDC_ABOUT_CHIUDI);
}

// Sized to its inside at the box's dpi, and centred over the main window or the screen.
void AboutBox::placeBeside(HWND owner) {
    const int dpi = dpiOf(window_);
    RECT frame{0, 0, scaled(kWidth, dpi), scaled(kHeight, dpi)};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrA(window_, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrA(window_, GWL_EXSTYLE)));
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT area{};
    if (owner == nullptr || !::IsWindowVisible(owner) || !::GetWindowRect(owner, &area))
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    ::SetWindowPos(window_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT AboutBox::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // "Chiudi", Enter and Escape all close the box.
        if (LOWORD(wParam) == IDC_ABOUT_CHIUDI || LOWORD(wParam) == IDCANCEL) close();
        return 0;
    case WM_CLOSE:
        close();
        return 0;
    case WM_DESTROY: {
        HWND window = window_;
        window_ = nullptr;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return 0;
    }
    default:
        return ::DefWindowProcA(window_, message, wParam, lParam);
    }
}

}  // namespace pontix::app

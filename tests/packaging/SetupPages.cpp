// Reads and clicks the pages of the installer and the uninstaller from outside, as a user sees
// them: the window whose caption begins with CAPTION, and every control inside it.
//
//   pontix_setup_pages texts CAPTION          the visible controls' texts, one a line (UTF-8)
//   pontix_setup_pages wait CAPTION TEXT      waits (up to two minutes) until a visible control
//                                             shows TEXT
//   pontix_setup_pages click CAPTION BUTTON   clicks the visible button that reads BUTTON
//                                             ("&" marks of the access keys ignored)
// Exit status 0 when done, 1 when the window, the text or the button is not there.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring textOf(HWND window) {
    wchar_t buffer[4096] = {};
    DWORD_PTR length = 0;
    // Through a message with a time limit: a control of another process that hangs does not.
    ::SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000,
                          &length);
    return buffer;
}

std::wstring withoutAccessMarks(std::wstring text) {
    std::wstring out;
    for (wchar_t c : text)
        if (c != L'&') out += c;
    return out;
}

struct Search {
    std::wstring prefix;
    HWND found = nullptr;
};

HWND setupWindow(const std::wstring& prefix) {
    Search search{prefix};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (!::IsWindowVisible(window) || ::GetWindow(window, GW_OWNER) != nullptr) return TRUE;
            if (textOf(window).rfind(s->prefix, 0) != 0) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> visibleControls(HWND window) {
    std::vector<HWND> controls;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            if (::IsWindowVisible(child)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    return controls;
}

HWND controlShowing(HWND window, const std::wstring& text) {
    for (HWND control : visibleControls(window))
        if (withoutAccessMarks(textOf(control)) == text) return control;
    return nullptr;
}

}  // namespace

int main() {
    // The arguments as the system holds them, so an accented text reaches the page unchanged.
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 3) {
        std::fprintf(stderr, "usage: pontix_setup_pages texts CAPTION | wait CAPTION TEXT | click CAPTION BUTTON\n");
        return 2;
    }
    const std::string command = utf8(argv[1]);
    const std::wstring prefix = argv[2];
    const std::wstring text = argc > 3 ? argv[3] : L"";
    for (int tries = 0; tries < 1200; ++tries) {
        if (HWND window = setupWindow(prefix)) {
            if (command == "texts") {
                for (HWND control : visibleControls(window)) {
                    const std::wstring shown = textOf(control);
                    if (!shown.empty()) std::printf("%s\n", utf8(shown).c_str());
                }
                return 0;
            }
            if (HWND control = controlShowing(window, text)) {
                if (command == "click") ::PostMessageW(control, BM_CLICK, 0, 0);
                return 0;
            }
        }
        ::Sleep(100);
    }
    std::fprintf(stderr, "no window \"%s\" showing \"%s\"\n", utf8(prefix).c_str(), utf8(text).c_str());
    return 1;
}

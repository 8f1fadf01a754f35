#include "app/win32/UltimiLavoriWindow.h"

#include <cstring>
#include <iterator>

#include "app/win32/resource.h"

namespace pontix::app {

namespace {

constexpr int kWidth = 600, kHeight = 340;
// Where the columns start in the list, in dialog units: time, device, file name, outcome.
constexpr int kColonne[] = {76, 160, 260};

// Open while it lives, so nothing else can take the clipboard half-filled.
class OpenClipboard {
public:
    explicit OpenClipboard(HWND owner) : open_(::OpenClipboard(owner) != FALSE) {}
    ~OpenClipboard() {
        if (open_) ::CloseClipboard();
    }
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;
    bool open() const { return open_; }

private:
    bool open_;
};

// Memory for the clipboard, freed unless the clipboard took it.
class ClipboardMemory {
public:
    explicit ClipboardMemory(std::size_t bytes) : memory_(::GlobalAlloc(GMEM_MOVEABLE, bytes)) {}
    ~ClipboardMemory() {
        if (memory_ != nullptr) ::GlobalFree(memory_);
    }
    ClipboardMemory(const ClipboardMemory&) = delete;
    ClipboardMemory& operator=(const ClipboardMemory&) = delete;
    HGLOBAL get() const { return memory_; }
    HGLOBAL release() {
        HGLOBAL memory = memory_;
        memory_ = nullptr;
        return memory;
    }

private:
    HGLOBAL memory_;
};

}  // namespace

bool copiaNegliAppunti(HWND owner, const std::string& text) {
    ClipboardMemory memory(text.size() + 1);
    if (memory.get() == nullptr) return false;
    void* bytes = ::GlobalLock(memory.get());
    if (bytes == nullptr) return false;
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    ::GlobalUnlock(memory.get());
    const OpenClipboard clipboard(owner);
    if (!clipboard.open() || !::EmptyClipboard()) return false;
    if (::SetClipboardData(CF_TEXT, memory.get()) == nullptr) return false;
    memory.release();
    return true;
}

UltimiLavoriWindow::UltimiLavoriWindow(HINSTANCE instance)
    : ToolWindow(instance, "PontixUltimiLavori", "Ultimi lavori", kWidth, kHeight) {}

std::vector<Controllo> UltimiLavoriWindow::controlli() const {
    constexpr DWORD label = SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE | SS_ENDELLIPSIS;
    constexpr DWORD list = WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
                           ES_AUTOHSCROLL;
    constexpr DWORD button = WS_TABSTOP | BS_PUSHBUTTON;
    return {
        {IDC_STORICO_AVVISO, "STATIC", kNessunAvviso, label, 0, {8, 8, 584, 22}},
        {IDC_STORICO_LISTA, "EDIT", "", list, WS_EX_CLIENTEDGE, {8, 36, 584, 262}},
        {IDC_STORICO_COPIA, "BUTTON", "Copia", button, 0, {404, 306, 90, 26}},
        {IDC_STORICO_CHIUDI, "BUTTON", "Chiudi", button, 0, {502, 306, 90, 26}},
    };
}

void UltimiLavoriWindow::onCreated() {
    HWND list = control(IDC_STORICO_LISTA);
    // 500 lines pass the 32K characters an edit control holds unless told otherwise.
    ::SendMessageA(list, EM_SETLIMITTEXT, 0, 0);
    ::SendMessageA(list, EM_SETTABSTOPS, static_cast<WPARAM>(std::size(kColonne)),
                   reinterpret_cast<LPARAM>(kColonne));
    mostra();
}

void UltimiLavoriWindow::aggiorna() {
    if (handle() == nullptr || app_ == nullptr) return;
    if (app_->storico().versione() == shown_ && app_->avvisi().avvisoCorrente() == avviso_) return;
    mostra();
}

void UltimiLavoriWindow::mostra() {
    if (app_ == nullptr) return;
    shown_ = app_->storico().versione();
    avviso_ = app_->avvisi().avvisoCorrente();
    ::SetWindowTextA(control(IDC_STORICO_AVVISO), avviso_.empty() ? kNessunAvviso : avviso_.c_str());
    ::SetWindowTextA(control(IDC_STORICO_LISTA), app_->storico().testo().c_str());
}

void UltimiLavoriWindow::copia() {
    if (app_ != nullptr) copiaNegliAppunti(handle(), app_->storico().testo());
}

void UltimiLavoriWindow::onCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    if (id == IDC_STORICO_COPIA) copia();
    if (id == IDC_STORICO_CHIUDI) close();
}

}  // namespace pontix::app

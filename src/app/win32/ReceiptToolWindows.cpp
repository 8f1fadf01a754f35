/*
 * Two fixed-size windows on the ToolWindow base, which creates, scales and places the controls
 * each of them lists in a table. One hands the texts of its two edit boxes to the receipt settings
 * routine; the other fills a read-only box with the printer list as soon as its controls exist.
 * Both work on objects given by bind and kept as plain pointers, so those must outlive the
 * window's use. Unbound, a window still opens, but that work is skipped.
 */
#include "app/win32/ReceiptToolWindows.h"

#include "app/win32/resource.h"
#include "receipt/ReceiptSettings.h"

namespace pontix::app {

namespace {

constexpr DWORD kLabel = SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE;
constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL;

// Inside of each window at 100 % scaling.
constexpr int kTestWidth = 270, kTestHeight = 78;
constexpr int kListWidth = 360, kListHeight = 300;

}  // namespace

TestU295Window::TestU295Window(HINSTANCE instance)
    : ToolWindow(instance, "PontixTestU295", "TEST Epson TM-U295", kTestWidth, kTestHeight) {}

std::vector<Controllo> TestU295Window::controlli() const {
    return {
        {IDC_ETICHETTA_RIGHE, "STATIC", "Righe", kLabel, 0, {12, 12, 70, 23}},
        {IDC_TESTROW, "EDIT", "41", kEdit, WS_EX_CLIENTEDGE, {90, 12, 60, 23}},
        {IDC_ETICHETTA_COLONNE, "STATIC", "Colonne", kLabel, 0, {12, 43, 70, 23}},
        {IDC_TESTCHAR, "EDIT", "42", kEdit, WS_EX_CLIENTEDGE, {90, 43, 60, 23}},
        {IDC_CMDTEST, "BUTTON", "Stampa TEST", WS_TABSTOP | BS_PUSHBUTTON, 0, {160, 26, 98, 26}},
    };
}

std::string TestU295Window::text(int id) const {
    HWND box = control(id);
    const int length = ::GetWindowTextLengthA(box);
    // One more than the length, because GetWindowTextA counts the NUL in its size: "41" needs a
    // buffer of 3, 2 characters are copied, and resize cuts the string back to 2.
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextA(box, text.data(), length + 1)));
    return text;
}

void TestU295Window::onCommand(int id, int code) {
    if (id != IDC_CMDTEST || code != BN_CLICKED || context_ == nullptr || ricevute_ == nullptr) return;
    receipt::ReceiptSettings(*context_, *ricevute_).cmdTest_Click(text(IDC_TESTROW), text(IDC_TESTCHAR));
}

PrinterPortsWindow::PrinterPortsWindow(HINSTANCE instance)
    : ToolWindow(instance, "PontixStampantiPorte", "Elenco Porte Stampanti", kListWidth, kListHeight) {}

std::vector<Controllo> PrinterPortsWindow::controlli() const {
    // Without ES_AUTOHSCROLL a multiline edit box wraps the lines that are too long for it.
    constexpr DWORD list = WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
    return {
        {IDC_LISTASTAMPANTI, "EDIT", "", list, WS_EX_CLIENTEDGE, {8, 8, 344, 250}, "Courier New"},
        {IDC_CMDCHIUDI, "BUTTON", "Chiudi", WS_TABSTOP | BS_PUSHBUTTON, 0, {262, 266, 90, 26}},
    };
}

void PrinterPortsWindow::onCreated() {
    if (context_ == nullptr) return;
    const std::string elenco = receipt::elencoPorteStampanti(*context_);
    ::SetWindowTextA(control(IDC_LISTASTAMPANTI), elenco.c_str());
}

void PrinterPortsWindow::onCommand(int id, int code) {
    if (id == IDC_CMDCHIUDI && code == BN_CLICKED) close();
}

}  // namespace pontix::app

/*
 * Shows the job history in a virtual list: the rows are copied from the application's history into
 * righe_, and the list asks for texts, tips and colours by row index as it needs them. mostra
 * rebuilds the rows and everything that depends on them; aggiorna calls it only when the history
 * or the warning has changed. Actions go from the selected row through its entry number back to
 * the history, because row indexes shift as entries come in. The window's size is read from the
 * INI file before creation and written back on destruction.
 */
#include "app/win32/UltimiLavoriWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/win32/ListView.h"
#include "app/win32/resource.h"

namespace pontix::app {

namespace {

// The inside at 100 % scaling: at first, and the smallest it can be made.
constexpr int kWidth = 760, kHeight = 400;
constexpr int kSmallestWidth = 480, kSmallestHeight = 220;
constexpr int kMargin = 8, kButtonWidth = 90, kWideButtonWidth = 110, kButtonHeight = 26;
// The order is that of the texts mostra puts in each row; testoDi's limit of 4 columns has to
// follow any change here.
constexpr const char* kIntestazioni[] = {"Ora", "Dispositivo", "File", "Esito"};
// Room beside a column's text, at 100 % scaling: the list's own margins and the sort arrow's.
constexpr int kMargineColonna = 16;
// The outcome's colours: the text and its background, for a failure and for a set-aside job.
constexpr COLORREF kTestoFallito = RGB(160, 0, 0), kSfondoFallito = RGB(255, 232, 232);
constexpr COLORREF kTestoAccantonato = RGB(128, 72, 0), kSfondoAccantonato = RGB(255, 244, 214);

// The window's size as kept in the INI file; nothing for a text that is none.
struct Dimensioni {
    int width, height;
    bool maximised;
};

// The %c after the third number catches trailing text: "760,400" reads 2 fields, "760,400,1" reads
// 3, and "760,400,1x" reads 4 and is refused.
std::optional<Dimensioni> dimensioniDa(const std::string& text) {
    Dimensioni d{};
    int maximised = 0;
    char tail = 0;
    const int read = std::sscanf(text.c_str(), "%d,%d,%d%c", &d.width, &d.height, &maximised, &tail);
    if (read != 2 && read != 3) return std::nullopt;
    // Bounds what a hand-edited file can ask for: neither smaller than the window's minimum nor
    // larger than 10000 either way.
    if (d.width < kSmallestWidth || d.height < kSmallestHeight || d.width > 10000 || d.height > 10000)
        return std::nullopt;
    // Only a third number of exactly 1 means maximised; a missing one or another value means
    // restored.
    d.maximised = read == 3 && maximised == 1;
    return d;
}

// Open while it lives, so nothing else can take the clipboard half-filled.
class OpenClipboard {
public:
    // The leading :: reaches the Windows function, which this class's own name would otherwise
    // hide.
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
    // SetClipboardData asks for movable memory, hence GMEM_MOVEABLE and the lock before writing.
    explicit ClipboardMemory(std::size_t bytes) : memory_(::GlobalAlloc(GMEM_MOVEABLE, bytes)) {}
    ~ClipboardMemory() {
        if (memory_ != nullptr) ::GlobalFree(memory_);
    }
    ClipboardMemory(const ClipboardMemory&) = delete;
    ClipboardMemory& operator=(const ClipboardMemory&) = delete;
    HGLOBAL get() const { return memory_; }
    // Gives up ownership: the destructor then finds null and frees nothing.
    HGLOBAL release() {
        HGLOBAL memory = memory_;
        memory_ = nullptr;
        return memory;
    }

private:
    HGLOBAL memory_;
};

}  // namespace

// The memory is filled before the clipboard is opened, so other programs are kept out of it as
// briefly as possible. On each failure the two guards undo what was done: the clipboard, declared
// last, closes first, then the memory is freed.
bool copiaNegliAppunti(HWND owner, const std::string& text) {
    ClipboardMemory memory(text.size() + 1);
    if (memory.get() == nullptr) return false;
    void* bytes = ::GlobalLock(memory.get());
    if (bytes == nullptr) return false;
    // The extra byte is the terminating null, by which readers of CF_TEXT find the end.
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    ::GlobalUnlock(memory.get());
    const OpenClipboard clipboard(owner);
    if (!clipboard.open() || !::EmptyClipboard()) return false;
    if (::SetClipboardData(CF_TEXT, memory.get()) == nullptr) return false;
    // After a successful SetClipboardData the memory belongs to the system; freeing it here would
    // destroy what was just copied.
    memory.release();
    return true;
}

// Failure is what remains after the other cases, so an outcome added later shows as failed unless
// it is listed here or counts as riuscito.
Marca marcaDi(const program::VoceStorico& voce) {
    using core::Risultato;
    const Risultato r = voce.lavoro.risultato;
    if (r == Risultato::Accantonato || r == Risultato::AccantonatoAllAvvio || r == Risultato::AccantonatoDallIngresso)
        return Marca::Accantonato;
    if (r == Risultato::Rimandato || core::riuscito(r)) return Marca::Nessuna;
    return Marca::Fallito;
}

UltimiLavoriWindow::UltimiLavoriWindow(HINSTANCE instance)
    : ToolWindow(instance, "PontixUltimiLavori", "Ultimi lavori", kWidth, kHeight, true) {
    setSmallestInside(kSmallestWidth, kSmallestHeight);
}

// The list takes whatever the inside has beyond the warning line and the buttons below it.
std::vector<Controllo> UltimiLavoriWindow::controlli() const {
    // SS_NOPREFIX shows an ampersand in a warning as it is, instead of underlining the next
    // letter.
    constexpr DWORD label = SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE | SS_ENDELLIPSIS;
    // LVS_OWNERDATA makes the list keep only a row count; it fetches each text through
    // LVN_GETDISPINFO. LVS_SINGLESEL is what lets selezionata stop at the first selected row.
    constexpr DWORD list = WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    constexpr DWORD button = WS_TABSTOP | BS_PUSHBUTTON;
    // Everything is measured from the inside's right and bottom edges. At 760 by 400 the buttons
    // start at 366 down, with Chiudi at 662, Copia at 564 and Rimanda at 466, and the list is 744
    // by 322. At the smallest width, 480, Rimanda starts at 186, still clear of Apri cartella,
    // which ends at 118.
    const Box all = inside();
    const int width = all.width - 2 * kMargin;
    const int buttonsAt = all.height - kMargin - kButtonHeight;
    const int chiudi = all.width - kMargin - kButtonWidth;
    const int copia = chiudi - kMargin - kButtonWidth;
    const int rimanda = copia - kMargin - kButtonWidth;
    return {
        {IDC_STORICO_AVVISO, "STATIC", kNessunAvviso, label, 0, {kMargin, kMargin, width, 22}},
        {IDC_STORICO_LISTA, WC_LISTVIEWA, "", list, WS_EX_CLIENTEDGE,
         {kMargin, 36, width, buttonsAt - kMargin - 36}},
        {IDC_STORICO_APRI, "BUTTON", "Apri cartella", button, 0, {kMargin, buttonsAt, kWideButtonWidth, kButtonHeight}},
        {IDC_STORICO_RIMANDA, "BUTTON", "Rimanda", button, 0, {rimanda, buttonsAt, kButtonWidth, kButtonHeight}},
        {IDC_STORICO_COPIA, "BUTTON", "Copia", button, 0, {copia, buttonsAt, kButtonWidth, kButtonHeight}},
        {IDC_STORICO_CHIUDI, "BUTTON", "Chiudi", button, 0, {chiudi, buttonsAt, kButtonWidth, kButtonHeight}},
    };
}

// At the size it was left at, kept in the program's settings file by this window alone.
void UltimiLavoriWindow::onCreating() {
    // Cleared first, so the state of an earlier opening does not linger when no valid size is
    // kept.
    ingrandita_ = false;
    if (app_ == nullptr) return;
    core::Context& ctx = app_->context();
    const auto kept = dimensioniDa(ctx.ini.LeggiIni("VARIE", kChiaveFinestraStorico, "", ctx.cfg.IniPath));
    if (!kept) return;
    setInside(kept->width, kept->height);
    ingrandita_ = kept->maximised;
}

void UltimiLavoriWindow::onDestroying() {
    if (app_ == nullptr) return;
    // The restored size, also of a maximised window.
    const Box size = restoredInside();
    const bool maximised = ::IsZoomed(handle()) != FALSE;
    char text[48];
    // Raised to the minimum, because dimensioniDa refuses a smaller size and the whole entry would
    // be lost at the next opening.
    std::snprintf(text, sizeof text, "%d,%d%s", std::max(size.width, kSmallestWidth),
                  std::max(size.height, kSmallestHeight), maximised ? ",1" : "");
    core::Context& ctx = app_->context();
    ctx.ini.ScriviIni("VARIE", kChiaveFinestraStorico, text, ctx.cfg.IniPath);
}

// The columns have to exist before mostra fills and measures them.
void UltimiLavoriWindow::onCreated() {
    addColumns(control(IDC_STORICO_LISTA), kIntestazioni);
    mostra();
}

// Cheap to call often: with the window closed, or the version and the warning as last shown,
// nothing is redrawn.
void UltimiLavoriWindow::aggiorna() {
    if (handle() == nullptr || app_ == nullptr) return;
    if (app_->storico().versione() == shown_ && app_->avvisi().avvisoCorrente() == avviso_) return;
    mostra();
}

// The selected entry stays selected while newer ones come in above it.
void UltimiLavoriWindow::mostra() {
    if (app_ == nullptr) return;
    // Read before righe_ is rebuilt, while the list's index still matches the old rows. If entry 7
    // is selected in row 0 and entry 8 comes in above it, the index would point at 8; the number
    // finds 7 again in row 1.
    const program::VoceStorico* before = selezionata();
    const std::uint64_t selected = before != nullptr ? before->numero : 0;
    // What is shown now, remembered for aggiorna's comparison.
    shown_ = app_->storico().versione();
    avviso_ = app_->avvisi().avvisoCorrente();
    ::SetWindowTextA(control(IDC_STORICO_AVVISO), avviso_.empty() ? kNessunAvviso : avviso_.c_str());
    righe_.clear();
    for (const program::VoceStorico& v : app_->storico().voci()) {
        righe_.push_back({v.numero,
                          {program::testoOra(v.quando), program::nomeDispositivo(v.lavoro.dispositivo), v.lavoro.file,
                           program::testoEsito(v)},
                          marcaDi(v)});
    }
    // The count is set after the rows are in place, since the list may ask for their texts from
    // then on. LVSICF_NOSCROLL leaves the scroll position where the user had it.
    HWND list = control(IDC_STORICO_LISTA);
    ::SendMessageA(list, LVM_SETITEMCOUNT, righe_.size(), LVSICF_NOSCROLL);
    seleziona(selected);
    misuraColonne();
    ::InvalidateRect(list, nullptr, FALSE);
    aggiornaPulsanti();
}

// Each column as wide as its widest text, the outcome in full: the list scrolls sideways rather
// than cut a cause short.
void UltimiLavoriWindow::misuraColonne() {
    // Measures the texts held in righe_, so it has to run after they are rebuilt.
    sizeColumnsToText(
        control(IDC_STORICO_LISTA), kIntestazioni, righe_.size(),
        [&](std::size_t row, int column) -> const std::string& { return righe_[row].colonne[column]; }, kMargineColonna,
        dpi());
}

// Goes from the list's selected index to the row, and from its number to the history's entry. Null
// when there is no application, list or selection, or when the index lies beyond the rows, so
// callers check before use.
const program::VoceStorico* UltimiLavoriWindow::selezionata() const {
    if (app_ == nullptr || control(IDC_STORICO_LISTA) == nullptr) return nullptr;
    const LRESULT index = ::SendMessageA(control(IDC_STORICO_LISTA), LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                         LVNI_SELECTED);
    if (index < 0 || static_cast<std::size_t>(index) >= righe_.size()) return nullptr;
    return app_->storico().voce(righe_[static_cast<std::size_t>(index)].numero);
}

// Clears the selection on all rows (index -1) before setting one, as a virtual list keeps it by
// index and not by entry. 0 means no entry, and a number no longer among the rows leaves nothing
// selected.
void UltimiLavoriWindow::seleziona(std::uint64_t numero) {
    HWND list = control(IDC_STORICO_LISTA);
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    if (numero == 0) return;
    for (std::size_t i = 0; i < righe_.size(); ++i) {
        if (righe_[i].numero != numero) continue;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageA(list, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&state));
        return;
    }
}

// "Apri cartella" and "Rimanda" only for an entry they can act on.
void UltimiLavoriWindow::aggiornaPulsanti() {
    // Without a selection both buttons are disabled; the null test comes first, so app_ is used
    // only when selezionata has found it set.
    const program::VoceStorico* voce = selezionata();
    const bool folder = voce != nullptr && app_->accantonati().cartella(*voce).has_value();
    const bool again = voce != nullptr && app_->accantonati().rimandabile(*voce);
    ::EnableWindow(control(IDC_STORICO_APRI), folder ? TRUE : FALSE);
    ::EnableWindow(control(IDC_STORICO_RIMANDA), again ? TRUE : FALSE);
}

// Copies the history's whole text, not just the selected entry.
void UltimiLavoriWindow::copia() {
    if (app_ != nullptr) copiaNegliAppunti(handle(), app_->storico().testo());
}

void UltimiLavoriWindow::apriCartella() {
    if (const program::VoceStorico* voce = selezionata()) app_->accantonati().apriCartella(voce->numero);
}

// The question is asked below; the entry learns that it was sent, so it is never offered again.
void UltimiLavoriWindow::rimanda() {
    const program::VoceStorico* voce = selezionata();
    if (voce == nullptr) return;
    // The window may be gone when this returns, so its handle is tested again before the rows are
    // rebuilt. The entry pointer is not used after the call.
    app_->accantonati().rimanda(voce->numero);
    if (handle() != nullptr) mostra();
}

void UltimiLavoriWindow::onCommand(int id, int code) {
    // Controls send other codes through the same message; only a click counts.
    if (code != BN_CLICKED) return;
    if (id == IDC_STORICO_APRI) apriCartella();
    if (id == IDC_STORICO_RIMANDA) rimanda();
    if (id == IDC_STORICO_COPIA) copia();
    if (id == IDC_STORICO_CHIUDI) close();
}

// The header is the first member of each larger record, and the code tells which record it is, so
// each cast holds only under its own case. The result matters for custom drawing, where it steers
// the list's next steps.
LRESULT UltimiLavoriWindow::onNotify(const NMHDR& notice) {
    if (notice.idFrom != IDC_STORICO_LISTA || app_ == nullptr) return 0;
    switch (notice.code) {
    case LVN_GETDISPINFOA:
        testoDi(*reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(&notice)));
        return 0;
    case LVN_GETINFOTIPA:
        suggerimento(*reinterpret_cast<NMLVGETINFOTIPA*>(const_cast<NMHDR*>(&notice)));
        return 0;
    case NM_CUSTOMDRAW:
        return disegna(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&notice)));
    case LVN_ITEMCHANGED:
        // Follows each change of selection, whether made by the user or by seleziona.
        aggiornaPulsanti();
        return 0;
    case NM_DBLCLK:
        // A double click acts on the selection; on empty space with nothing selected it does
        // nothing.
        apriCartella();
        return 0;
    default:
        return 0;
    }
}

// Answers only requests for text, and only for a row and column that exist; otherwise the record
// stays as the list sent it.
void UltimiLavoriWindow::testoDi(NMLVDISPINFOA& info) const {
    LVITEMA& item = info.item;
    if ((item.mask & LVIF_TEXT) == 0 || item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= righe_.size() ||
        item.iSubItem < 0 || item.iSubItem >= 4)
        return;
    // The buffer belongs to the list and holds cchTextMax characters, so that limit goes along
    // with the text.
    copyIntoBuffer(item.pszText, item.cchTextMax, righe_[static_cast<std::size_t>(item.iItem)].colonne[item.iSubItem]);
}

// Over any column of a row: the whole row, the outcome in full.
void UltimiLavoriWindow::suggerimento(NMLVGETINFOTIPA& tip) const {
    if (tip.iItem < 0 || static_cast<std::size_t>(tip.iItem) >= righe_.size()) return;
    const Riga& r = righe_[static_cast<std::size_t>(tip.iItem)];
    copyIntoBuffer(tip.pszText, tip.cchTextMax, r.colonne[1] + " - " + r.colonne[2] + "\r\n" + r.colonne[3]);
}

// Called in stages: the answer to CDDS_PREPAINT asks for a notice per row, without which no row
// would reach the colouring below. Rows without a mark keep the list's own colours.
LRESULT UltimiLavoriWindow::disegna(NMLVCUSTOMDRAW& draw) const {
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    // In the item stage this is the row's index, which is also its place in righe_.
    const std::size_t index = draw.nmcd.dwItemSpec;
    if (index >= righe_.size()) return CDRF_DODEFAULT;
    switch (righe_[index].marca) {
    case Marca::Fallito:
        draw.clrText = kTestoFallito;
        draw.clrTextBk = kSfondoFallito;
        // Tells the list to take up the colours just written into the record.
        return CDRF_NEWFONT;
    case Marca::Accantonato:
        draw.clrText = kTestoAccantonato;
        draw.clrTextBk = kSfondoAccantonato;
        return CDRF_NEWFONT;
    case Marca::Nessuna: break;
    }
    return CDRF_DODEFAULT;
}

}  // namespace pontix::app

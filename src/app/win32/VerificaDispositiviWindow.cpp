#include "app/win32/VerificaDispositiviWindow.h"

#include <algorithm>

#include "app/win32/Layout.h"
#include "app/win32/ListView.h"
#include "app/win32/UltimiLavoriWindow.h"
#include "app/win32/resource.h"
#include "program/StoricoLavori.h"
#include "program/VerificaDispositivi.h"

namespace pontix::app {

namespace {

constexpr int kWidth = 860, kHeight = 460;
constexpr int kSmallestWidth = 520, kSmallestHeight = 240;
constexpr int kMargin = 8, kButtonWidth = 90, kButtonHeight = 26;
constexpr const char* kIntestazioni[] = {"Esito", "Verifica", "Cosa fare"};
constexpr int kMargineColonna = 16;
// The marks, at 100 % scaling, and how thick their strokes are.
constexpr int kLatoSegno = 16;
constexpr COLORREF kVerde = RGB(0, 140, 40), kRosso = RGB(200, 0, 0), kSfondoSegni = RGB(255, 255, 255);
constexpr COLORREF kTestoFallito = RGB(160, 0, 0), kSfondoFallito = RGB(255, 232, 232);
constexpr int kSegnoRiuscito = 0, kSegnoFallito = 1;

// A tick and a cross side by side on white, which the image list takes as see-through.
platform::win32::OwnedBitmap segniSu(HDC screen, int lato) {
    platform::win32::OwnedBitmap bitmap(::CreateCompatibleBitmap(screen, 2 * lato, lato));
    const platform::win32::OwnedDc dc(::CreateCompatibleDC(screen));
    if (!bitmap || !dc) return bitmap;
    const platform::win32::SelectedObject selected(dc.get(), bitmap.get());
    const RECT all{0, 0, 2 * lato, lato};
    const platform::win32::OwnedBrush white(::CreateSolidBrush(kSfondoSegni));
    ::FillRect(dc.get(), &all, white.get());
    const int tratto = std::max(2, lato / 7);
    const auto linee = [&](COLORREF colore, const POINT* punti, int quanti) {
        const platform::win32::OwnedPen pen(::CreatePen(PS_SOLID, tratto, colore));
        const platform::win32::SelectedObject penSelected(dc.get(), pen.get());
        ::Polyline(dc.get(), punti, quanti);
    };
    const POINT spunta[] = {{lato * 3 / 16, lato / 2}, {lato * 7 / 16, lato * 12 / 16}, {lato * 13 / 16, lato * 4 / 16}};
    linee(kVerde, spunta, 3);
    const int a = lato + lato / 4, b = lato + lato * 3 / 4, alto = lato / 4, basso = lato * 3 / 4;
    const POINT croce1[] = {{a, alto}, {b, basso}};
    const POINT croce2[] = {{b, alto}, {a, basso}};
    linee(kRosso, croce1, 2);
    linee(kRosso, croce2, 2);
    return bitmap;
}

std::vector<VerificaDispositiviWindow::Riga> righeDi(const core::Verifica& verifica) {
    using Riga = VerificaDispositiviWindow::Riga;
    std::vector<Riga> righe;
    for (const core::GruppoControlli& gruppo : verifica.gruppi()) {
        righe.push_back({Riga::Tipo::Gruppo, {"", gruppo.titolo, ""}, gruppo.titolo});
        for (const core::Controllo& c : gruppo.controlli) {
            if (c.riuscito) {
                righe.push_back({Riga::Tipo::Riuscito, {program::kSegnoRiuscito, c.voce, ""}, c.voce});
            } else {
                righe.push_back({Riga::Tipo::Fallito, {program::kSegnoFallito, c.voce, c.rimedio},
                                 c.voce + "\r\nCosa fare: " + c.rimedio});
            }
        }
    }
    return righe;
}

}  // namespace

VerificaDispositiviWindow::VerificaDispositiviWindow(HINSTANCE instance)
    : ToolWindow(instance, "PontixVerificaDispositivi", program::kTitoloVerifica, kWidth, kHeight, true) {
    setSmallestInside(kSmallestWidth, kSmallestHeight);
}

std::vector<Controllo> VerificaDispositiviWindow::controlli() const {
    constexpr DWORD label = SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE | SS_ENDELLIPSIS;
    constexpr DWORD list =
        WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;
    constexpr DWORD button = WS_TABSTOP | BS_PUSHBUTTON;
    const Box all = inside();
    const int width = all.width - 2 * kMargin;
    const int buttonsAt = all.height - kMargin - kButtonHeight;
    const int chiudi = all.width - kMargin - kButtonWidth;
    const int copia = chiudi - kMargin - kButtonWidth;
    return {
        {IDC_VERIFICA_ESITO, "STATIC", "", label, 0, {kMargin, kMargin, width, 22}},
        {IDC_VERIFICA_LISTA, WC_LISTVIEWA, "", list, WS_EX_CLIENTEDGE, {kMargin, 36, width, buttonsAt - kMargin - 36}},
        {IDC_VERIFICA_RIPETI, "BUTTON", "Ripeti", button, 0, {kMargin, buttonsAt, kButtonWidth, kButtonHeight}},
        {IDC_VERIFICA_COPIA, "BUTTON", "Copia", button, 0, {copia, buttonsAt, kButtonWidth, kButtonHeight}},
        {IDC_VERIFICA_CHIUDI, "BUTTON", "Chiudi", button, 0, {chiudi, buttonsAt, kButtonWidth, kButtonHeight}},
    };
}

void VerificaDispositiviWindow::onCreated() {
    addColumns(control(IDC_VERIFICA_LISTA), kIntestazioni);
    disegnaSegni();
    esegui();
}

// The marks and the groups' bold font follow the window's scaling.
void VerificaDispositiviWindow::onScaled() {
    HWND list = control(IDC_VERIFICA_LISTA);
    LOGFONTA font{};
    if (::GetObjectA(reinterpret_cast<HGDIOBJ>(::SendMessageA(list, WM_GETFONT, 0, 0)), sizeof font, &font) != 0) {
        font.lfWeight = FW_BOLD;
        grassetto_.reset(::CreateFontIndirectA(&font));
    }
    if (segni_) disegnaSegni();
    misuraColonne();
}

void VerificaDispositiviWindow::disegnaSegni() {
    const int lato = scaled(kLatoSegno, dpi());
    OwnedImageList segni(::ImageList_Create(lato, lato, ILC_COLOR24 | ILC_MASK, 2, 0));
    {
        const platform::win32::ScreenDc screen(::GetDC(nullptr));
        platform::win32::OwnedBitmap bitmap = segniSu(screen.get(), lato);
        if (segni && bitmap) ::ImageList_AddMasked(segni.get(), bitmap.get(), kSfondoSegni);
    }
    ::SendMessageA(control(IDC_VERIFICA_LISTA), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(segni.get()));
    segni_ = std::move(segni);
}

// With the settings in force; the ports this Pontix holds count as working.
void VerificaDispositiviWindow::esegui() {
    if (app_ == nullptr) return;
    const HCURSOR before = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    program::Application& application = *app_;
    const core::Verifica verifica = application.verifica(
        [&application](int numero, const std::string& impostazioni) { return application.provaPorta(numero, impostazioni); });
    const auto quando = application.context().services.clock.localTime();
    testo_ = program::testoVerifica(verifica, application.descrizione(), quando);
    righe_ = righeDi(verifica);
    const std::string esito = program::esitoVerifica(verifica);
    ::SetWindowTextA(control(IDC_VERIFICA_ESITO), (esito + "  -  " + program::testoOra(quando)).c_str());
    HWND list = control(IDC_VERIFICA_LISTA);
    ::SendMessageA(list, LVM_SETITEMCOUNT, righe_.size(), 0);
    misuraColonne();
    ::InvalidateRect(list, nullptr, FALSE);
    application.log().scrivi(std::string(program::kTitoloVerifica) + ": " + esito);
    ::SetCursor(before);
}

void VerificaDispositiviWindow::misuraColonne() {
    HWND list = control(IDC_VERIFICA_LISTA);
    if (list == nullptr) return;
    sizeColumnsToText(
        list, kIntestazioni, righe_.size(),
        [&](std::size_t row, int column) -> const std::string& { return righe_[row].colonne[column]; },
        kMargineColonna + (segni_ ? kLatoSegno : 0), dpi());
}

void VerificaDispositiviWindow::onCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    if (id == IDC_VERIFICA_RIPETI) esegui();
    if (id == IDC_VERIFICA_COPIA) copiaNegliAppunti(handle(), testo_);
    if (id == IDC_VERIFICA_CHIUDI) close();
}

LRESULT VerificaDispositiviWindow::onNotify(const NMHDR& notice) {
    if (notice.idFrom != IDC_VERIFICA_LISTA) return 0;
    switch (notice.code) {
    case LVN_GETDISPINFOA:
        testoDi(*reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(&notice)));
        return 0;
    case LVN_GETINFOTIPA: {
        auto& tip = *reinterpret_cast<NMLVGETINFOTIPA*>(const_cast<NMHDR*>(&notice));
        if (tip.iItem >= 0 && static_cast<std::size_t>(tip.iItem) < righe_.size())
            copyIntoBuffer(tip.pszText, tip.cchTextMax, righe_[static_cast<std::size_t>(tip.iItem)].suggerimento);
        return 0;
    }
    case NM_CUSTOMDRAW: return disegna(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&notice)));
    default: return 0;
    }
}

// The mark is the first column's image; a group's title stands in the second.
void VerificaDispositiviWindow::testoDi(NMLVDISPINFOA& info) const {
    LVITEMA& item = info.item;
    if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= righe_.size() || item.iSubItem < 0 ||
        item.iSubItem >= 3)
        return;
    const Riga& riga = righe_[static_cast<std::size_t>(item.iItem)];
    if ((item.mask & LVIF_TEXT) != 0) copyIntoBuffer(item.pszText, item.cchTextMax, riga.colonne[item.iSubItem]);
    if ((item.mask & LVIF_IMAGE) != 0 && item.iSubItem == 0) {
        item.iImage = riga.tipo == Riga::Tipo::Riuscito  ? kSegnoRiuscito
                      : riga.tipo == Riga::Tipo::Fallito ? kSegnoFallito
                                                         : I_IMAGENONE;
    }
}

LRESULT VerificaDispositiviWindow::disegna(NMLVCUSTOMDRAW& draw) const {
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    const std::size_t index = draw.nmcd.dwItemSpec;
    if (index >= righe_.size()) return CDRF_DODEFAULT;
    switch (righe_[index].tipo) {
    case Riga::Tipo::Fallito:
        draw.clrText = kTestoFallito;
        draw.clrTextBk = kSfondoFallito;
        return CDRF_NEWFONT;
    case Riga::Tipo::Gruppo:
        if (grassetto_) ::SelectObject(draw.nmcd.hdc, grassetto_.get());
        return CDRF_NEWFONT;
    case Riga::Tipo::Riuscito: break;
    }
    return CDRF_DODEFAULT;
}

}  // namespace pontix::app

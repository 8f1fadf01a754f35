// "Ultimi lavori": the history newest first, following the history while open, one instance,
// its tab order, "Copia" to the clipboard, and the warning standing now.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/win32/MainWindow.h"
#include "app/win32/resource.h"
#include "app/win32/UltimiLavoriWindow.h"
#include "app/win32/WindowChecks.h"
#include "fiscal/DispositivoMisuratore.h"
#include "receipt/DispositivoRicevute.h"
#include "support/World.h"

namespace pontix::app {
namespace {

using core::Risultato;

// Gives a marker text when the clipboard cannot be opened, which happens while another program
// holds it, and an empty string when it holds no text. A failed comparison then tells the two
// apart.
std::string clipboardText() {
    if (!::OpenClipboard(nullptr)) return "<no clipboard>";
    std::string text;
    // The handle stays the clipboard's: it is locked and read but not freed, and the text is
    // copied before the clipboard is closed.
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(::GlobalLock(data))) {
            text = bytes;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

class UltimiLavoriTest : public ::testing::Test {
protected:
    // Each test starts with a loaded main window and the history window still closed, so it can
    // record jobs before or after opening it.
    void SetUp() override {
        std::ofstream(world.ini(), std::ios::binary) << "[VARIE]\r\nGestaro_Setting=0\r\n";
        window = std::make_unique<MainWindow>(::GetModuleHandleA(nullptr), "Pontix - Versione 1.0.0");
        ASSERT_TRUE(window->create());
        window->load(world.app, world.cfgRicevute());
    }
    // Records a job the way the program's own devices are recorded, through the diary. The path is
    // given whole, while the list shows the file name alone; the detail, when there is one,
    // follows the outcome in brackets.
    void report(const core::DescrizioneDispositivo& d, const char* file, Risultato r, const char* detail = "") {
        world.context.diario.registra(d, world.folder / file, r, detail);
    }
    // Sends the timer message by hand, so the main window does its periodic work at once and no
    // test waits for real time.
    void tick() { ::SendMessageA(window->handle(), WM_TIMER, 1, 0); }
    std::string text(int id) { return textOf(::GetDlgItem(window->ultimiLavori(), id)); }
    HWND list() { return ::GetDlgItem(window->ultimiLavori(), IDC_STORICO_LISTA); }
    std::string rows() { return listText(list()); }
    // The mask names the bits to change and the state gives their new values; without the mask the
    // list would change nothing.
    void select(int row) {
        LVITEMA state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageA(list(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    }
    bool enabled(int id) { return ::IsWindowEnabled(::GetDlgItem(window->ultimiLavori(), id)) != FALSE; }
    void click(int id) { ::SendMessageA(::GetDlgItem(window->ultimiLavori(), id), BM_CLICK, 0, 0); }
    void open() { ::SendMessageA(window->handle(), WM_COMMAND, IDM_ULTIMI_LAVORI, 0); }
    // The size without frame and caption, which is the size the window keeps in the settings.
    SIZE insideOf(HWND w) {
        RECT r{};
        ::GetClientRect(w, &r);
        return {r.right - r.left, r.bottom - r.top};
    }

    // Outlives the main window, being declared first, because the window works on the application
    // inside it.
    testing::World world;
    std::unique_ptr<MainWindow> window;
};

TEST_F(UltimiLavoriTest, ListsTheJobsNewestFirstAndFollowsTheHistoryWhileOpen) {
    report(fiscal::kDispositivoMisuratore, "IN\\S1.txt", Risultato::Risposto);
    // The clock stands still unless a test moves it. From second 7 to 9, the two jobs get times
    // that tell them apart.
    world.clock.local.second = 9;
    report(fiscal::kDispositivoMisuratore, "IN\\S2.txt", Risultato::Scartato, "dopo 102 attese");
    ::SendMessageA(window->handle(), WM_COMMAND, IDM_ULTIMI_LAVORI, 0);
    HWND history = window->ultimiLavori();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(::IsWindowVisible(history));
    EXPECT_EQ(textOf(history), "Ultimi lavori");
    // The later job is on top. S1 was recorded without a detail, so its outcome has no brackets.
    EXPECT_EQ(rows(),
              "18/12/2026 09:05:09\tMisuratore fiscale\tS2.txt\tnon confermato dal driver, scartato (dopo 102 attese)\r\n"
              "18/12/2026 09:05:07\tMisuratore fiscale\tS1.txt\tconfermato dal driver\r\n");
    EXPECT_EQ(text(IDC_STORICO_AVVISO), "Misuratore fiscale: scontrino non confermato dal driver");

    // A job done while it is open shows at the next tick, and its success clears the warning.
    report(fiscal::kDispositivoMisuratore, "IN\\S3.txt", Risultato::Risposto);
    tick();
    // S3 has the same time as S2, since the clock was not moved again, and still comes first: the
    // order is that of recording.
    EXPECT_EQ(rows().rfind("18/12/2026 09:05:09\tMisuratore fiscale\tS3.txt\tconfermato dal driver\r\n", 0), 0u);
    EXPECT_EQ(text(IDC_STORICO_AVVISO), kNessunAvviso);

    // One instance.
    ::SendMessageA(window->handle(), WM_COMMAND, IDM_ULTIMI_LAVORI, 0);
    EXPECT_EQ(window->ultimiLavori(), history);
}

TEST_F(UltimiLavoriTest, FiveHundredJobsShowWholeAndCopiaPutsThemOnTheClipboard) {
    // Twenty more than the history keeps, so the oldest, numbers 0 to 19, must drop out and 20 to
    // 519 remain.
    for (int i = 0; i < 520; ++i)
        report(receipt::kDispositivoRicevute, ("RF_File." + std::to_string(i) + ".txt").c_str(), Risultato::Stampato,
               "su EPSON TM-L90 Receipt");
    ::SendMessageA(window->handle(), WM_COMMAND, IDM_ULTIMI_LAVORI, 0);
    HWND history = window->ultimiLavori();
    HWND list = ::GetDlgItem(history, IDC_STORICO_LISTA);
    EXPECT_EQ(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 500);
    const std::string shown = rows();
    // The rows read back from the control match the history's own text, tabs and line ends
    // included, so nothing was cut or reordered on its way to the screen.
    EXPECT_EQ(shown, world.app.storico().testo());
    EXPECT_EQ(shown.rfind("18/12/2026 09:05:07\tStampante ricevute\tRF_File.519.txt\tstampato (su EPSON TM-L90 Receipt)\r\n", 0), 0u);
    EXPECT_NE(shown.find("RF_File.20.txt"), std::string::npos);
    // The dot on each side of the number matters: "RF_File.19.txt" is not found inside
    // "RF_File.190.txt", which is still listed.
    EXPECT_EQ(shown.find("RF_File.19.txt"), std::string::npos);

    ::SendMessageA(::GetDlgItem(history, IDC_STORICO_COPIA), BM_CLICK, 0, 0);
    EXPECT_EQ(clipboardText(), shown);
}

TEST_F(UltimiLavoriTest, TabOrderAndChiudi) {
    ::SendMessageA(window->handle(), WM_COMMAND, IDM_ULTIMI_LAVORI, 0);
    HWND history = window->ultimiLavori();
    HWND list = ::GetDlgItem(history, IDC_STORICO_LISTA);
    HWND copia = ::GetDlgItem(history, IDC_STORICO_COPIA);
    HWND chiudi = ::GetDlgItem(history, IDC_STORICO_CHIUDI);
    EXPECT_EQ(text(IDC_STORICO_COPIA), "Copia");
    EXPECT_EQ(text(IDC_STORICO_CHIUDI), "Chiudi");
    // From the list the ring goes to Copia, to Chiudi and back to the list.
    EXPECT_EQ(::GetNextDlgTabItem(history, list, FALSE), copia);
    EXPECT_EQ(::GetNextDlgTabItem(history, copia, FALSE), chiudi);
    EXPECT_EQ(::GetNextDlgTabItem(history, chiudi, FALSE), list);
    EXPECT_EQ(className(list), "SysListView32");
    const LONG_PTR style = ::GetWindowLongPtrA(list, GWL_STYLE);
    // The view is a two-bit number, not a flag. Report is 1 and list is 3, so testing the report
    // bit alone would also accept the list view.
    EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
    ::SendMessageA(chiudi, BM_CLICK, 0, 0);
    EXPECT_FALSE(::IsWindow(history));
    EXPECT_EQ(window->ultimiLavori(), nullptr);
    tick();  // a closed window follows nothing
    // The tick must neither bring the window back nor fail for want of one.
    EXPECT_EQ(window->ultimiLavori(), nullptr);
}

// It can be resized and maximised, its list follows, and it comes back at the size it was left at.
TEST_F(UltimiLavoriTest, ResizesMaximisesAndComesBackAtItsSize) {
    open();
    HWND history = window->ultimiLavori();
    const LONG_PTR style = ::GetWindowLongPtrA(history, GWL_STYLE);
    EXPECT_NE(style & WS_THICKFRAME, 0);
    EXPECT_NE(style & WS_MAXIMIZEBOX, 0);
    RECT outer{};
    ::GetWindowRect(history, &outer);
    ::SetWindowPos(history, nullptr, 0, 0, outer.right - outer.left + 200, outer.bottom - outer.top + 100,
                   SWP_NOMOVE | SWP_NOZORDER);
    // Measured after the resize and used below as the size that must be kept and come back.
    const SIZE grown = insideOf(history);
    RECT listBox{}, chiudi{};
    ::GetWindowRect(list(), &listBox);
    ::GetWindowRect(::GetDlgItem(history, IDC_STORICO_CHIUDI), &chiudi);
    ::MapWindowPoints(nullptr, history, reinterpret_cast<POINT*>(&listBox), 2);
    ::MapWindowPoints(nullptr, history, reinterpret_cast<POINT*>(&chiudi), 2);
    // The list's right edge must lie within the last 20 pixels of the wider window, which shows
    // that it grew along and did not stay at its first width.
    EXPECT_GT(listBox.right, grown.cx - 20);
    EXPECT_LE(listBox.right, grown.cx);
    // The button keeps to the bottom edge in the same way, and the list ends above it.
    EXPECT_GT(chiudi.bottom, grown.cy - 20);
    EXPECT_LE(chiudi.bottom, grown.cy);
    EXPECT_LT(listBox.bottom, chiudi.top);
    click(IDC_STORICO_CHIUDI);
    // Closing the window is what writes the size, so it is read after the click.
    const auto kept = world.store().LeggiIni("VARIE", kChiaveFinestraStorico, "", world.ini());
    EXPECT_EQ(kept, std::to_string(grown.cx) + "," + std::to_string(grown.cy));  // 96 dpi under the tests

    open();
    EXPECT_EQ(insideOf(window->ultimiLavori()).cx, grown.cx);
    EXPECT_EQ(insideOf(window->ultimiLavori()).cy, grown.cy);
    ::ShowWindow(window->ultimiLavori(), SW_MAXIMIZE);
    EXPECT_TRUE(::IsZoomed(window->ultimiLavori()));
    click(IDC_STORICO_CHIUDI);
    // The maximised size is not what is stored: the earlier width and height stay, and ",1" marks
    // the window as maximised.
    EXPECT_EQ(world.store().LeggiIni("VARIE", kChiaveFinestraStorico, "", world.ini()), kept + ",1");
    open();
    EXPECT_TRUE(::IsZoomed(window->ultimiLavori()));
    ::ShowWindow(window->ultimiLavori(), SW_RESTORE);
    // Restoring leads back to the kept width, so the size survived being closed while maximised.
    EXPECT_EQ(insideOf(window->ultimiLavori()).cx, grown.cx);

    // A kept size that is none, or too small to use, gives the first size.
    for (const char* bad : {"abc", "10,10", "900", "-5,400"}) {
        // Closing comes first because it writes the window's own size; the bad value must replace
        // that, and be in place before the next opening reads it.
        click(IDC_STORICO_CHIUDI);
        world.store().ScriviIni("VARIE", kChiaveFinestraStorico, bad, world.ini());
        open();
        // None of the four may be obeyed: no number at all, a size too small, a width without a
        // height, and a negative width.
        EXPECT_GE(insideOf(window->ultimiLavori()).cx, 480) << bad;
        EXPECT_FALSE(::IsZoomed(window->ultimiLavori())) << bad;
    }
}

// Each column as wide as its widest text: the outcome is never cut; failed and set-aside jobs
// are marked.
TEST_F(UltimiLavoriTest, ColumnsFitTheirTextsAndFailuresAreMarked) {
    const std::string cause = "driver non avviato: \"C:\\Programmi\\Onda Driver\\OndaDriver.exe\" /S: Impossibile trovare il file specificato";
    // Recorded as failed, answered and set aside. As the newest comes first, these are rows 2, 1
    // and 0 below.
    report(fiscal::kDispositivoMisuratore, "IN\\SCONTRINO.TXT", Risultato::NonConsegnato, cause.c_str());
    report(fiscal::kDispositivoMisuratore, "IN\\SCONTRINO.TXT", Risultato::Risposto);
    report(fiscal::kDispositivoMisuratore, "IN\\SCONTRINO.TXT", Risultato::Accantonato, "in Accantonati\\SCONTRINO.TXT");
    open();
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(list(), WM_GETFONT, 0, 0));
    HDC dc = ::GetDC(list());
    // A window's DC starts with the system font, so the list's own is selected before measuring,
    // and the former one is put back before the DC is released.
    HGDIOBJ before = ::SelectObject(dc, font);
    SIZE size{};
    const std::string outcome = "non consegnato al driver (" + cause + ")";
    ::GetTextExtentPoint32A(dc, outcome.c_str(), static_cast<int>(outcome.size()), &size);
    ::SelectObject(dc, before);
    ::ReleaseDC(list(), dc);
    // Columns count from 0: time, device, file, and the outcome as number 3.
    EXPECT_GE(::SendMessageA(list(), LVM_GETCOLUMNWIDTH, 3, 0), size.cx);
    EXPECT_NE(rows().find(outcome), std::string::npos);

    const auto& voci = world.app.storico().voci();
    EXPECT_EQ(marcaDi(voci[0]), Marca::Accantonato);
    EXPECT_EQ(marcaDi(voci[1]), Marca::Nessuna);
    EXPECT_EQ(marcaDi(voci[2]), Marca::Fallito);

    // The tooltip over a row holds its outcome whole.
    char tipText[INFOTIPSIZE] = {};
    // Built by hand as the list would send it when the mouse rests on row 2. The window writes its
    // text into the buffer given here, up to the size stated.
    NMLVGETINFOTIPA tip{};
    tip.hdr = {list(), IDC_STORICO_LISTA, LVN_GETINFOTIPA};
    tip.pszText = tipText;
    tip.cchTextMax = sizeof tipText;
    tip.iItem = 2;
    ::SendMessageA(window->ultimiLavori(), WM_NOTIFY, IDC_STORICO_LISTA, reinterpret_cast<LPARAM>(&tip));
    EXPECT_EQ(std::string(tipText), "Misuratore fiscale - SCONTRINO.TXT\r\n" + outcome);

    // A failed row is drawn in its own colours, a set-aside one in others, an answered one as the list draws it.
    const auto colours = [&](DWORD row) {
        NMLVCUSTOMDRAW draw{};
        draw.nmcd.hdr = {list(), IDC_STORICO_LISTA, static_cast<UINT>(NM_CUSTOMDRAW)};
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        draw.nmcd.dwItemSpec = row;
        // Starts from a known colour, so that a row the window leaves alone can be recognised by
        // its being unchanged.
        draw.clrText = CLR_DEFAULT;
        const LRESULT result =
            ::SendMessageA(window->ultimiLavori(), WM_NOTIFY, IDC_STORICO_LISTA, reinterpret_cast<LPARAM>(&draw));
        return std::make_pair(result, draw.clrText);
    };
    // This answer tells the list to paint with the colours the window has just written into the
    // structure.
    EXPECT_EQ(colours(2).first, CDRF_NEWFONT);
    EXPECT_EQ(colours(0).first, CDRF_NEWFONT);
    EXPECT_NE(colours(2).second, colours(0).second);
    EXPECT_EQ(colours(1), std::make_pair(LRESULT{CDRF_DODEFAULT}, COLORREF{CLR_DEFAULT}));
}

// A set-aside job: its folder opens, and it is sent again once, after Yes, never twice.
TEST_F(UltimiLavoriTest, ASetAsideJobOpensItsFolderAndIsSentAgainOnceAfterYes) {
    ASSERT_TRUE(world.folder.files().createFolder(world.folder / "Accantonati"));
    world.folder.write("Accantonati\\SCONTRINO.TXT", "SCONTRINO\r\n");
    // The detail names where the file was put, the same place it was written to above.
    report(fiscal::kDispositivoMisuratore, "IN\\SCONTRINO.TXT", Risultato::Accantonato, "in Accantonati\\SCONTRINO.TXT");
    report(fiscal::kDispositivoMisuratore, "IN\\SCONTRINO.TXT", Risultato::Risposto);
    open();
    // The answered job was recorded last and is row 0; the set-aside one is row 1.
    select(0);
    EXPECT_FALSE(enabled(IDC_STORICO_APRI));  // the answered receipt has no folder
    EXPECT_FALSE(enabled(IDC_STORICO_RIMANDA));
    select(1);
    ASSERT_TRUE(enabled(IDC_STORICO_APRI));
    ASSERT_TRUE(enabled(IDC_STORICO_RIMANDA));
    click(IDC_STORICO_APRI);
    EXPECT_EQ(world.shell.openedFolders, (std::vector<std::string>{world.folder / "Accantonati"}));

    // The next question gets No, and the file must stay where it is.
    world.messages.answers = {platform::MessageAnswer::No};
    click(IDC_STORICO_RIMANDA);
    EXPECT_TRUE(world.folder.exists("Accantonati\\SCONTRINO.TXT"));
    // Two answers are ready although one question is expected: if the second click asked again, it
    // would be answered and the count below would be 3.
    world.messages.answers = {platform::MessageAnswer::Yes, platform::MessageAnswer::Yes};
    click(IDC_STORICO_RIMANDA);
    click(IDC_STORICO_RIMANDA);  // a double click
    // One question answered No and one answered Yes.
    EXPECT_EQ(world.messages.shown.size(), 2u);
    EXPECT_FALSE(world.folder.exists("Accantonati\\SCONTRINO.TXT"));
    // The file has left the set-aside folder and arrives with its content unchanged.
    EXPECT_EQ(world.folder.read("Gestaro\\SCONTRINO.TXT"), "SCONTRINO\r\n");
    // Sending again is recorded as a job of its own on top, while the old row stays and gains ",
    // rimandato" at its end.
    EXPECT_EQ(rows().rfind("18/12/2026 09:05:07\tMisuratore fiscale\tSCONTRINO.TXT\trimandato (da Accantonati\\SCONTRINO.TXT)\r\n", 0), 0u);
    EXPECT_NE(rows().find("messo da parte (in Accantonati\\SCONTRINO.TXT), rimandato\r\n"), std::string::npos);
    EXPECT_FALSE(enabled(IDC_STORICO_RIMANDA));
}

// The longest warning the program tells fits its line at every scaling.
TEST(UltimiLavoriLayout, TheLongestWarningFitsItsLine) {
    UltimiLavoriWindow window(::GetModuleHandleA(nullptr));
    const Controllo label = window.controlli().front();
    // The warning line must stay the first control in the table, or the texts would be held
    // against the wrong box.
    ASSERT_EQ(label.id, IDC_STORICO_AVVISO);
    for (const int dpi : {96, 120, 144, 168, 192}) {
        const Measure measure(dpi);
        // No margin is added, since a label, unlike a button or a text box, may use its full
        // width.
        for (const char* text : {"Misuratore fiscale: scontrino non consegnato al driver",
                                 "Stampante ricevute: lavoro non stampato, messo da parte",
                                 "Settaggi come Gestaro: _Local.ini non trovato in C:\\Programmi\\Tarvenix\\Gestaro, nessuna impostazione presa"})
            EXPECT_LE(measure.width(text), scaled(label.box, dpi).width) << text << " at " << dpi;
    }
}

}  // namespace
}  // namespace pontix::app

// "Ultimi lavori": the history newest first, following the history while open, one instance,
// its tab order, "Copia" to the clipboard, and the warning standing now.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/win32/MainWindow.h"
#include "app/win32/UltimiLavoriWindow.h"
#include "app/win32/WindowChecks.h"
#include "app/win32/resource.h"
#include "support/World.h"

namespace pontix::app {
namespace {

using core::Dispositivo;
using core::Risultato;

std::string clipboardText() {
    if (!::OpenClipboard(nullptr)) return "<no clipboard>";
    std::string text;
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
    void SetUp() override {
        std::ofstream(world.ini(), std::ios::binary) << "[VARIE]\r\nGestaro_Setting=0\r\n";
        window = std::make_unique<MainWindow>(::GetModuleHandleA(nullptr), "Pontix - Versione 1.0.0");
        ASSERT_TRUE(window->create());
        window->load(world.app);
    }
    void report(Dispositivo d, const char* file, Risultato r, const char* detail = "") {
        world.context.diario.registra(d, world.folder / file, r, detail);
    }
    void tick() { ::SendMessageA(window->handle(), WM_TIMER, 1, 0); }
    std::string text(int id) { return textOf(::GetDlgItem(window->ultimiLavori(), id)); }

    testing::World world;
    std::unique_ptr<MainWindow> window;
};

TEST_F(UltimiLavoriTest, ListsTheJobsNewestFirstAndFollowsTheHistoryWhileOpen) {
    report(Dispositivo::Misuratore, "IN\\S1.txt", Risultato::Risposto);
    world.clock.local.second = 9;
    report(Dispositivo::Misuratore, "IN\\S2.txt", Risultato::Scartato, "dopo 102 attese");
    ::SendMessageA(window->handle(), WM_COMMAND, IDM_ULTIMI_LAVORI, 0);
    HWND history = window->ultimiLavori();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(::IsWindowVisible(history));
    EXPECT_EQ(textOf(history), "Ultimi lavori");
    EXPECT_EQ(text(IDC_STORICO_LISTA),
              "18/12/2026 09:05:09\tMisuratore fiscale\tS2.txt\tnon confermato dal driver, scartato (dopo 102 attese)\r\n"
              "18/12/2026 09:05:07\tMisuratore fiscale\tS1.txt\tconfermato dal driver\r\n");
    EXPECT_EQ(text(IDC_STORICO_AVVISO), "Misuratore fiscale: scontrino non confermato dal driver");

    // A job done while it is open shows at the next tick, and its success clears the warning.
    report(Dispositivo::Misuratore, "IN\\S3.txt", Risultato::Risposto);
    tick();
    EXPECT_EQ(text(IDC_STORICO_LISTA).rfind("18/12/2026 09:05:09\tMisuratore fiscale\tS3.txt\tconfermato dal driver\r\n", 0), 0u);
    EXPECT_EQ(text(IDC_STORICO_AVVISO), kNessunAvviso);

    // One instance.
    ::SendMessageA(window->handle(), WM_COMMAND, IDM_ULTIMI_LAVORI, 0);
    EXPECT_EQ(window->ultimiLavori(), history);
}

TEST_F(UltimiLavoriTest, FiveHundredJobsShowWholeAndCopiaPutsThemOnTheClipboard) {
    for (int i = 0; i < 520; ++i)
        report(Dispositivo::Ricevute, ("RF_File." + std::to_string(i) + ".txt").c_str(), Risultato::Stampato,
               "su EPSON TM-L90 Receipt");
    ::SendMessageA(window->handle(), WM_COMMAND, IDM_ULTIMI_LAVORI, 0);
    HWND history = window->ultimiLavori();
    HWND list = ::GetDlgItem(history, IDC_STORICO_LISTA);
    EXPECT_EQ(::SendMessageA(list, EM_GETLINECOUNT, 0, 0), 501);  // and the empty line after the last
    const std::string shown = text(IDC_STORICO_LISTA);
    EXPECT_EQ(shown, world.app.storico().testo());
    EXPECT_EQ(shown.rfind("18/12/2026 09:05:07\tStampante ricevute\tRF_File.519.txt\tstampato (su EPSON TM-L90 Receipt)\r\n", 0), 0u);
    EXPECT_NE(shown.find("RF_File.20.txt"), std::string::npos);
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
    EXPECT_EQ(::GetNextDlgTabItem(history, list, FALSE), copia);
    EXPECT_EQ(::GetNextDlgTabItem(history, copia, FALSE), chiudi);
    EXPECT_EQ(::GetNextDlgTabItem(history, chiudi, FALSE), list);
    const LONG_PTR style = ::GetWindowLongPtrA(list, GWL_STYLE);
    EXPECT_NE(style & ES_READONLY, 0);
    ::SendMessageA(chiudi, BM_CLICK, 0, 0);
    EXPECT_FALSE(::IsWindow(history));
    EXPECT_EQ(window->ultimiLavori(), nullptr);
    tick();  // a closed window follows nothing
    EXPECT_EQ(window->ultimiLavori(), nullptr);
}

// The longest warning the program tells fits its line at every scaling.
TEST(UltimiLavoriLayout, TheLongestWarningFitsItsLine) {
    UltimiLavoriWindow window(::GetModuleHandleA(nullptr));
    const Controllo label = window.controlli().front();
    ASSERT_EQ(label.id, IDC_STORICO_AVVISO);
    for (const int dpi : {96, 120, 144, 168, 192}) {
        const Measure measure(dpi);
        for (const char* text : {"Misuratore fiscale: scontrino non consegnato al driver",
                                 "Stampante ricevute: lavoro non stampato, messo da parte",
                                 "Settaggi come Gestaro: _Local.ini non trovato in C:\\Programmi\\Tarvenix\\Gestaro"})
            EXPECT_LE(measure.width(text), scaled(label.box, dpi).width) << text << " at " << dpi;
    }
}

}  // namespace
}  // namespace pontix::app

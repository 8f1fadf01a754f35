// The receipt printer's tool windows and the About box, on their shared base: laid out at every
// scaling, one instance each, opened from the menu, and what their buttons do.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/win32/AboutBox.h"
#include "app/win32/MainWindow.h"
#include "app/win32/ReceiptToolWindows.h"
#include "app/win32/UltimiLavoriWindow.h"
#include "app/win32/WindowChecks.h"
#include "app/win32/resource.h"
#include "receipt/ConsegnaRicevute.h"
#include "support/World.h"

namespace pontix::app {
namespace {

// A tool window's table, without a window.
struct Finestra {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, as
    // gtest asks, and must differ from the other entries.
    const char* nome;
    // A plain function pointer keeps the entry copyable, which a unique_ptr member would not. Each
    // call gives the caller a new window object to own.
    std::unique_ptr<ToolWindow> (*make)();
};

// Each lambda returns the base type's pointer itself, because a lambda converts to the function
// pointer only when the return types are the same. An entry added here is run at each scaling
// below.
const Finestra kFinestre[] = {
    {"About", [] { return std::unique_ptr<ToolWindow>(new AboutBox(::GetModuleHandleA(nullptr))); }},
    {"TestU295", [] { return std::unique_ptr<ToolWindow>(new TestU295Window(::GetModuleHandleA(nullptr))); }},
    {"StampantiPorte", [] { return std::unique_ptr<ToolWindow>(new PrinterPortsWindow(::GetModuleHandleA(nullptr))); }},
    {"UltimiLavori", [] { return std::unique_ptr<ToolWindow>(new UltimiLavoriWindow(::GetModuleHandleA(nullptr))); }},
};

class ToolLayoutAtScaling : public ::testing::TestWithParam<std::tuple<Finestra, int>> {};

// Works on the window's table of controls alone: create() is not called, so the boxes can be tried
// at a dpi the screen does not have.
TEST_P(ToolLayoutAtScaling, NothingOverlapsOrLeavesTheWindowAndEveryTextFits) {
    const auto& [finestra, dpi] = GetParam();
    const std::unique_ptr<ToolWindow> window = finestra.make();
    const Measure measure(dpi);
    const std::vector<Controllo> controls = window->controlli();
    const Box all = scaled(window->inside(), dpi);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Box box = scaled(controls[i].box, dpi);
        EXPECT_TRUE(inside(box, all)) << controls[i].text;
        // Starting at i + 1 takes each pair once and spares a control the comparison with itself.
        // Boxes that merely touch pass: one ending at x 10 and one starting at x 10 do not meet
        // overlap's strict comparison.
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(overlap(box, scaled(controls[j].box, dpi))) << controls[i].text << " / " << controls[j].text;
        // A control without text has had its place checked above and has nothing to measure.
        if (controls[i].text.empty()) continue;
        // The comparison minds case, so the table must spell the class in capitals; "Button" would
        // drop the margin and loosen the check without failing it.
        const bool button = std::string(controls[i].className) == "BUTTON";
        const bool edit = std::string(controls[i].className) == "EDIT";
        // Buttons and text boxes keep a margin around their text.
        const int margin = button ? scaled(12, dpi) : edit ? scaled(8, dpi) : 0;
        EXPECT_LE(measure.width(controls[i].text.c_str()) + margin, box.width) << controls[i].text;
        EXPECT_LE(measure.height() + (button || edit ? scaled(4, dpi) : 0), box.height) << controls[i].text;
    }
}

// The five dpi values are 100, 125, 150, 175 and 200 percent of 96. Crossed with the four windows
// they give twenty tests.
INSTANTIATE_TEST_SUITE_P(From100To200Percent, ToolLayoutAtScaling,
                         ::testing::Combine(::testing::ValuesIn(kFinestre), ::testing::Values(96, 120, 144, 168, 192)),
                         [](const auto& info) {
                             // Gives names such as StampantiPorte_144, so a failure tells the
                             // window and the scaling.
                             return std::string(std::get<0>(info.param).nome) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The list's widest lines show whole, beside its scroll bar, in its own font.
TEST(PrinterPortsLayout, ThePrinterLinesFitTheListAtEveryScaling) {
    PrinterPortsWindow window(::GetModuleHandleA(nullptr));
    const Controllo list = window.controlli().front();
    // The list must stay the first control in the table, or the widths below would be measured
    // against another box.
    ASSERT_EQ(list.id, IDC_LISTASTAMPANTI);
    ASSERT_STREQ(list.face, "Courier New");
    for (const int dpi : {96, 120, 144, 168, 192}) {
        LOGFONTA face{};
        // A negative height asks for the size of the characters without the internal leading. A
        // point is 1/72 inch, so nine points at 96 dpi, for example, would give -12.
        face.lfHeight = -::MulDiv(kFontPoints, dpi, 72);
        lstrcpynA(face.lfFaceName, list.face, LF_FACESIZE);
        const Measure measure(OwnedFont(::CreateFontIndirectA(&face)));
        // A multiline edit loses the scroll bar's width from its text area, so that and a small
        // scaled margin come off the box first.
        const int room = scaled(list.box, dpi).width - ::GetSystemMetrics(SM_CXVSCROLL) - scaled(8, dpi);
        for (const char* line : {"-------------------------------------", "Printer > EPSON TM-L90 Receipt",
                                 "Printer > Custom KUBE Ric. Fisc. [A]"})
            EXPECT_LE(measure.width(line), room) << line << " at " << dpi;
    }
}

class ToolWindows : public ::testing::Test {
protected:
    // The settings and the printers are in place before load() hands them to the window. A failed
    // assertion here makes gtest skip the test body, so the tests can rely on a created window.
    void SetUp() override {
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the window is made. Binary mode keeps each CR LF as written.
        std::ofstream(world.ini(), std::ios::binary) << "[VARIE]\r\nGestaro_Setting=0\r\n";
        world.printer.printers = {{"Microsoft Print to PDF", "PORTPROMPT:"}, {receipt::kStampanteTMU295, "COM3:"}};
        window = std::make_unique<MainWindow>(::GetModuleHandleA(nullptr), "Pontix - Versione 1.0.0");
        ASSERT_TRUE(window->create());
        window->load(world.app, world.cfgRicevute());
    }
    // SendMessage returns after the command has been handled, so a test can ask for the tool
    // window on its next line without running a message loop.
    void menu(int id) { ::SendMessageA(window->handle(), WM_COMMAND, id, 0); }
    // BM_CLICK makes the button notify its parent as a mouse click would, so the window's own
    // command handling runs.
    void click(HWND tool, int id) { ::SendMessageA(::GetDlgItem(tool, id), BM_CLICK, 0, 0); }
    void type(HWND tool, int id, const char* text) { ::SetWindowTextA(::GetDlgItem(tool, id), text); }
    std::string text(HWND tool, int id) { return textOf(::GetDlgItem(tool, id)); }
    // Picks the printed lines out of the printer's transcript, in order, and cuts the six
    // characters of "print ": "print R02" gives "R02".
    std::vector<std::string> prints() const {
        std::vector<std::string> lines;
        for (const std::string& line : world.printer.transcript)
            if (line.rfind("print ", 0) == 0) lines.push_back(line.substr(6));
        return lines;
    }

    // Declared before the window and so destroyed after it: load() was given the application and
    // the settings that live in here.
    testing::World world;
    std::unique_ptr<MainWindow> window;
};

TEST_F(ToolWindows, TheTestWindowOpensOnceWithItsCaptionControlsAndTabOrder) {
    menu(IDM_STR_U295);
    HWND test = window->testU295();
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(::IsWindowVisible(test));
    EXPECT_EQ(textOf(test), "TEST Epson TM-U295");
    menu(IDM_STR_U295);
    // The same handle shows that the second command found the open window instead of making
    // another.
    EXPECT_EQ(window->testU295(), test);
    EXPECT_EQ(text(test, IDC_ETICHETTA_RIGHE), "Righe");
    EXPECT_EQ(text(test, IDC_ETICHETTA_COLONNE), "Colonne");
    EXPECT_EQ(text(test, IDC_TESTROW), "41");
    EXPECT_EQ(text(test, IDC_TESTCHAR), "42");
    EXPECT_EQ(text(test, IDC_CMDTEST), "Stampa TEST");
    // No close button of its own: only the frame's close box.
    std::vector<HWND> buttons;
    // Walks the direct children. The class name read back from a live window is "Button", as the
    // system registered it, not the capitals of the table.
    for (HWND child = ::GetWindow(test, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        if (className(child) == "Button") buttons.push_back(child);
    EXPECT_EQ(buttons.size(), 1u);
    EXPECT_NE(::GetWindowLongPtrA(test, GWL_STYLE) & WS_SYSMENU, 0);

    HWND at = ::GetDlgItem(test, IDC_TESTROW);
    // Three steps that end where they began show that the tab order is a closed ring of just these
    // controls.
    for (const int next : {IDC_TESTCHAR, IDC_CMDTEST, IDC_TESTROW}) {
        at = ::GetNextDlgTabItem(test, at, FALSE);
        EXPECT_EQ(at, ::GetDlgItem(test, next));
    }
}

TEST_F(ToolWindows, TheTestWindowKeepsWhatWasTypedUntilItIsClosed) {
    menu(IDM_STR_U295);
    HWND test = window->testU295();
    type(test, IDC_TESTROW, "12");
    menu(IDM_STR_U295);
    EXPECT_EQ(text(window->testU295(), IDC_TESTROW), "12");
    ::SendMessageA(test, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(test));
    EXPECT_EQ(window->testU295(), nullptr);
    menu(IDM_STR_U295);
    // The start value is back, so the typed 12 went away with the closed window.
    EXPECT_EQ(text(window->testU295(), IDC_TESTROW), "41");
}

TEST_F(ToolWindows, StampaTestPrintsWhatTheBoxesSayOnTheSlipPrinter) {
    world.cfgRicevute().RF_Stampante = receipt::kStampanteTMU295;
    world.cfgRicevute().RF_Seriale = core::Valore::testo("3");
    menu(IDM_STR_U295);
    HWND test = window->testU295();
    type(test, IDC_TESTROW, "3");
    type(test, IDC_TESTCHAR, "12");
    click(test, IDC_CMDTEST);
    EXPECT_EQ(world.printer.current, receipt::kStampanteTMU295);
    // Three rows of twelve characters: the first is a ruler, A and then the last digit of each
    // column from 2 to 12, and the others carry their row number.
    EXPECT_EQ(prints(), (std::vector<std::string>{"A23456789012", "R02", "R03"}));
    ASSERT_EQ(world.messages.shown.size(), 1u);
    EXPECT_EQ(world.messages.shown[0].caption, "Risultato TEST");

    // Not the slip printer: the message, and nothing printed.
    world.cfgRicevute().RF_Stampante = receipt::kStampanteTML90;
    // Emptied so that the check below sees just the second click. The window stayed open while the
    // setting changed, so the printer is judged at the click, not at the opening.
    world.printer.transcript.clear();
    click(test, IDC_CMDTEST);
    EXPECT_TRUE(world.printer.transcript.empty());
    // rfind with position 0 looks at the start alone, so this asks whether the text begins with
    // these words.
    EXPECT_EQ(world.messages.shown.back().text.rfind("Nella schermata principale", 0), 0u);
}

TEST_F(ToolWindows, TheListWindowShowsEachPrintersThreeLinesAndChiudiMakesTheNextOpeningFresh) {
    menu(IDM_STAMPA_PORTE);
    HWND list = window->printerPorts();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(textOf(list), "Elenco Porte Stampanti");
    const std::string first =
        "Port    > PORTPROMPT:\r\nPrinter > Microsoft Print to PDF\r\n-------------------------------------\r\n"
        "Port    > COM3:\r\nPrinter > EPSON TM-U295 Slip\r\n-------------------------------------\r\n";
    EXPECT_EQ(text(list, IDC_LISTASTAMPANTI), first);
    // Two printers of three lines each make six, and the CR LF after the last one opens an empty
    // seventh.
    EXPECT_EQ(::SendMessageA(::GetDlgItem(list, IDC_LISTASTAMPANTI), EM_GETLINECOUNT, 0, 0), 7);
    EXPECT_EQ(text(list, IDC_CMDCHIUDI), "Chiudi");
    const LONG_PTR style = ::GetWindowLongPtrA(::GetDlgItem(list, IDC_LISTASTAMPANTI), GWL_STYLE);
    EXPECT_NE(style & ES_MULTILINE, 0);
    EXPECT_NE(style & WS_VSCROLL, 0);
    LOGFONTA font{};
    ::GetObjectA(reinterpret_cast<HGDIOBJ>(::SendMessageA(::GetDlgItem(list, IDC_LISTASTAMPANTI), WM_GETFONT, 0, 0)),
                 sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "Courier New");
    HWND chiudi = ::GetDlgItem(list, IDC_CMDCHIUDI);
    // The list is a tab stop too, and the two controls lead to each other.
    EXPECT_EQ(::GetNextDlgTabItem(list, ::GetDlgItem(list, IDC_LISTASTAMPANTI), FALSE), chiudi);
    EXPECT_EQ(::GetNextDlgTabItem(list, chiudi, FALSE), ::GetDlgItem(list, IDC_LISTASTAMPANTI));

    // Opened again while it is loaded: the old list.
    world.printer.printers.pop_back();
    // One printer is gone from the system by now, but the open window keeps the text it was filled
    // with.
    menu(IDM_STAMPA_PORTE);
    EXPECT_EQ(window->printerPorts(), list);
    EXPECT_EQ(text(list, IDC_LISTASTAMPANTI), first);

    // The window is destroyed while the click is being handled, so its handle is dead when this
    // returns.
    click(list, IDC_CMDCHIUDI);
    EXPECT_FALSE(::IsWindow(list));
    EXPECT_EQ(window->printerPorts(), nullptr);
    menu(IDM_STAMPA_PORTE);
    EXPECT_EQ(text(window->printerPorts(), IDC_LISTASTAMPANTI),
              "Port    > PORTPROMPT:\r\nPrinter > Microsoft Print to PDF\r\n-------------------------------------\r\n");
}

TEST_F(ToolWindows, MovedToAMonitorOfOtherScalingTheyLayThemselvesOutAgain) {
    menu(IDM_STR_U295);
    HWND test = window->testU295();
    // A second object that is never created as a window: it supplies the unscaled boxes that the
    // live window is held against.
    TestU295Window table(::GetModuleHandleA(nullptr));
    // Going down as well as up in size, each step is compared with the unscaled table, so rounding
    // carried over from the step before would show.
    for (const int dpi : {192, 144, 96}) {
        // Windows passes a suggested outer rectangle with this message. The size checked below
        // comes from the table and not from this one.
        RECT suggested{10, 10, 10 + scaled(300, dpi), 10 + scaled(100, dpi)};
        ::SendMessageA(test, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        RECT inner{};
        ::GetClientRect(test, &inner);
        // A client rectangle starts at 0,0, so its right and bottom are its width and height.
        EXPECT_EQ(inner.right, scaled(table.inside().width, dpi)) << dpi;
        EXPECT_EQ(inner.bottom, scaled(table.inside().height, dpi)) << dpi;
        for (const Controllo& c : table.controlli()) {
            // Read in screen coordinates and then mapped to the window's inside, where the table's
            // boxes are counted from.
            RECT r{};
            ::GetWindowRect(::GetDlgItem(test, c.id), &r);
            ::MapWindowPoints(nullptr, test, reinterpret_cast<POINT*>(&r), 2);
            const Box expected = scaled(c.box, dpi);
            EXPECT_EQ(r.left, expected.x) << c.text << " " << dpi;
            EXPECT_EQ(r.top, expected.y) << c.text << " " << dpi;
            EXPECT_EQ(r.right - r.left, expected.width) << c.text << " " << dpi;
        }
    }
}

// Escape reaches a dialog-like window as the IDCANCEL command, which is sent here directly.
TEST_F(ToolWindows, EscapeClosesThemAndTheUnloadTakesThemAll) {
    menu(IDM_ABOUT);
    menu(IDM_STR_U295);
    menu(IDM_STAMPA_PORTE);
    HWND list = window->printerPorts();
    ::SendMessageA(list, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindow(list));
    menu(IDM_STAMPA_PORTE);
    // The handles are taken before the unload, since the window's accessors give null once a tool
    // window is gone.
    const std::vector<HWND> open{window->aboutBox(), window->testU295(), window->printerPorts()};
    window->unloadMainWindow();
    for (HWND tool : open) EXPECT_FALSE(::IsWindow(tool));
    EXPECT_EQ(window->testU295(), nullptr);
    EXPECT_EQ(window->printerPorts(), nullptr);
    // The message queue belongs to the thread and outlives the test, so a WM_QUIT left by the
    // unload is taken out before the next test can meet it.
    MSG quit{};
    ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

}  // namespace
}  // namespace pontix::app

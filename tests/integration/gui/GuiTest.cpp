// The real Pontix.exe under Wine, driven from outside: the tray icon, the fields, the buttons,
// the menus, the About box and the question on leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "GuiDriver.h"
#include "app/win32/MainWindow.h"
#include "app/win32/TrayIcon.h"
#include "app/win32/resource.h"
#include "core/Impostazioni.h"
#include "courtesy/ModuloPreconto.h"
#include "display/ModuloDisplay.h"
#include "fiscal/ModuloMisuratore.h"
#include "receipt/ModuloRicevute.h"

namespace pontix::guitest {
namespace {


// The executable of this build, seen from inside Wine.
std::string pontixExe() {
    std::string path = PONTIX_EXE;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path.size() > 1 && path[1] == ':' ? path : "Z:" + path;
}

// No takeover from Gestaro, so what the test writes is what the program loads.
constexpr const char* kIniDiPartenza =
    "[VARIE]\r\n"
    "Gestaro_Setting=0\r\n"
    "Display_Active=-1\r\n"
    "Display_Delay=7\r\n"
    "MF_Driver=C:\\Driver\\OndaDriver.exe\r\n"
    "MF_ChkLog=-1\r\n"
    "Cort_Sett=4800,E,7,2\r\n";

// The keys the save writes, beside those that were there before it.
const std::set<std::string> kChiaviDelSalvataggio = {
    "Gestaro_Directory", "Gestaro_Setting", "Display_Active", "Display_File", "Display_Type",
    "Display_COM", "Display_Parametri", "MF_Active", "MF_File", "MF_File_Output", "MF_Type",
    "MF_Prot", "MF_COM", "MF_Parametri", "MF_Buffer", "MF_Ritardo", "RF_Active", "RF_Stampante",
    "RF_Seriale", "RF_File", "RF_Righe", "CORT_Active", "CORT_Printer", "CORT_File", "CORT_COM",
    "CORT_Logo"};

// Every field a user can type into, with the key a save writes its text to.
struct CampoDiTesto {
    const core::DescrizioneCampo* campo;
    const char* key;
};
constexpr CampoDiTesto kCampiDiTesto[] = {
    {&core::campi::GestaroDir, "Gestaro_Directory"}, {&display::campi::DLY_com, "Display_COM"},
    {&display::campi::DLY_Param, "Display_Parametri"},  {&display::campi::DLY_File, "Display_File"},
    {&fiscal::campi::MF_File, "MF_File"},              {&fiscal::campi::MF_FileOutput, "MF_File_Output"},
    {&fiscal::campi::MF_Com, "MF_COM"},                {&fiscal::campi::MF_Param, "MF_Parametri"},
    {&fiscal::campi::MF_Delay, "MF_Ritardo"},          {&receipt::campi::RF_COM, "RF_Seriale"},
    {&receipt::campi::RF_File, "RF_File"},              {&receipt::campi::RF_Righe, "RF_Righe"},
    {&courtesy::campi::Cort_COM, "CORT_COM"},            {&courtesy::campi::Cort_File, "CORT_File"},
};

std::string newProgramFolder() {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Blanks and an accented letter, as a real program folder may have.
    std::string folder = std::string(temp) + "Pontix GUI citt\xE0 " + test->name() + " " +
                         std::to_string(::GetCurrentProcessId());
    std::filesystem::create_directories(folder);
    return folder;
}

class Gui : public ::testing::Test {
protected:
    void SetUp() override { folder_ = newProgramFolder(); }

    void TearDown() override {
        program_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void start(const std::string& ini = kIniDiPartenza) {
        std::ofstream(ini_(), std::ios::binary) << ini;
        program_ = std::make_unique<PontixProcess>(pontixExe(), folder_);
        ASSERT_TRUE(program_->started());
        ASSERT_NE(window(), nullptr);
    }

    HWND window() const { return program_->mainWindow(); }
    HWND field(const core::DescrizioneCampo& campo) const { return control(window(), campo); }
    HWND button(int id) const { return control(window(), id); }
    std::string ini_() const { return folder_ + "\\_Pontix.ini"; }
    std::optional<std::string> key(const std::string& name) const { return iniValue(ini_(), "VARIE", name); }

    void showThroughTray() {
        trayEvent(window(), WM_LBUTTONUP);
        ASSERT_TRUE(::IsWindowVisible(window()));
    }

    void save() { click(button(IDC_CMDSALVA)); }

    // The courtesy test print, clicked as the mouse does (posted: it may open a message box),
    // and the box it shows closed with its OK button. Returns the box's text.
    std::string testPrint() {
        ::PostMessageA(button(IDC_COMMAND1), BM_CLICK, 0, 0);
        HWND box = program_->waitForMessageBox();
        if (box == nullptr) return "";
        const std::string text = messageBoxText(box);
        EXPECT_EQ(textOf(box), "Pontix");
        HWND ok = ::GetDlgItem(box, IDOK);
        EXPECT_NE(ok, nullptr);
        click(ok);
        EXPECT_TRUE(waitUntil([&] { return !::IsWindow(box); }));
        return text;
    }

    // "Chiudere il programma", asked as the program asks it; answered with the given button.
    void answerExitQuestion(int answer) {
        HWND box = program_->waitForMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(messageBoxText(box), "Chiudere il programma");
        EXPECT_EQ(textOf(box), "Pontix");
        EXPECT_NE(::GetDlgItem(box, IDYES), nullptr);
        EXPECT_NE(::GetDlgItem(box, IDNO), nullptr);
        EXPECT_EQ(::GetDlgItem(box, IDOK), nullptr);
        EXPECT_FALSE(messageBoxHasIcon(box));
        EXPECT_EQ(::GetWindow(box, GW_OWNER), window());
        click(::GetDlgItem(box, answer));
        ASSERT_TRUE(waitUntil([&] { return !::IsWindow(box) || !program_->running(); }));
        // The box is gone before the handler that asked goes on: what it does after the answer
        // is done once the program handles messages again.
        EXPECT_TRUE(waitUntil([&] { return program_->responds() || !program_->running(); }));
    }

    std::set<std::string> keysInFile() const {
        std::set<std::string> keys;
        for (const auto& [name, value] : iniEntries(ini_(), "VARIE")) keys.insert(name);
        return keys;
    }

    std::string folder_;
    std::unique_ptr<PontixProcess> program_;
};

TEST_F(Gui, StartsHiddenBehindOneTrayIconThatOnlyALeftReleaseOpens) {
    start();
    EXPECT_FALSE(::IsWindowVisible(window()));
    // Nothing of the program is on the screen but its tray icon.
    for (HWND w : program_->windows("#32770")) EXPECT_FALSE(::IsWindowVisible(w));
    EXPECT_TRUE(program_->windows("PontixAbout").empty());
    EXPECT_TRUE(trayIconShown(window(), app::kTrayIconId));
    EXPECT_EQ(::GetMenu(window()), nullptr);
    for (UINT ignored : {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONDOWN, WM_MBUTTONUP}) {
        trayEvent(window(), ignored);
        EXPECT_FALSE(::IsWindowVisible(window())) << "mouse message " << ignored;
    }
    showThroughTray();
    EXPECT_EQ(textOf(window()), "Pontix - Versione 1.0.0");
    // The menu bar, which a start behind the tray leaves for this moment.
    EXPECT_NE(::GetMenu(window()), nullptr);
    // Showing the window keeps the icon: one icon, with the program's id.
    EXPECT_TRUE(trayIconShown(window(), app::kTrayIconId));
    for (UINT other : {0u, 2u, 3u}) EXPECT_FALSE(trayIconShown(window(), other));
}

TEST_F(Gui, TheProgramUsesVisualStylesAndTheMonitorsOwnScaling) {
    HMODULE exe = ::LoadLibraryExA(pontixExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    HRSRC found = ::FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(found, nullptr) << "no application manifest";
    const std::string manifest(static_cast<const char*>(::LockResource(::LoadResource(exe, found))),
                               ::SizeofResource(exe, found));
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(::FindResourceA(exe, MAKEINTRESOURCEA(IDI_PONTIX), MAKEINTRESOURCEA(14)), nullptr) << "no icon";
    ::FreeLibrary(exe);

    start();
    // The running window is aware of the monitor's scaling, so the system never stretches it.
    using ContextOfWindow = void*(WINAPI*)(HWND);
    using AwarenessOf = int(WINAPI*)(void*);
    HMODULE user32 = ::GetModuleHandleA("user32.dll");
    const auto contextOf = reinterpret_cast<ContextOfWindow>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
    const auto awarenessOf = reinterpret_cast<AwarenessOf>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (contextOf == nullptr || awarenessOf == nullptr) GTEST_SKIP() << "no per-window dpi here";
    EXPECT_EQ(awarenessOf(contextOf(window())), 2) << "per-monitor aware";
}

TEST_F(Gui, ASaveWritesWhatWasTypedAndLeavesTheReadOnlyFieldsAlone) {
    start();
    showThroughTray();
    // Loaded from the file, shown read-only.
    EXPECT_EQ(textOf(field(display::campi::DLY_Delay)), "7");
    EXPECT_EQ(textOf(field(fiscal::campi::MF_Driver)), "C:\\Driver\\OndaDriver.exe");
    EXPECT_TRUE(::GetWindowLongPtrA(field(display::campi::DLY_Delay), GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(::GetWindowLongPtrA(field(fiscal::campi::MF_Driver), GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(::IsWindowEnabled(field(fiscal::campi::MF_chkLog)));
    EXPECT_EQ(::SendMessageA(field(fiscal::campi::MF_chkLog), BM_GETCHECK, 0, 0), BST_CHECKED);

    typeInto(window(), fiscal::campi::MF_File, "C:\\Cassa\\Scontrino.txt");
    typeInto(window(), fiscal::campi::MF_FileOutput, "C:\\Cassa\\Risposta.txt");
    typeInto(window(), fiscal::campi::MF_Delay, "120");
    typeInto(window(), courtesy::campi::Cort_File, "C:\\Tarvenix\\Logo citt\xE0.bmp");
    typeInto(window(), fiscal::campi::MF_Driver, "C:\\Altro.exe");
    ::SendMessageA(field(receipt::campi::RF_File), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    typeKeys(field(receipt::campi::RF_File), "C:\\Ricevute\\Citt\xE0.txt");
    click(field(fiscal::campi::MF_Active));
    click(field(courtesy::campi::Cort_Logo));
    save();

    EXPECT_EQ(key("MF_File"), "C:\\Cassa\\Scontrino.txt");
    EXPECT_EQ(key("MF_File_Output"), "C:\\Cassa\\Risposta.txt");
    EXPECT_EQ(key("MF_Ritardo"), "120");
    EXPECT_EQ(key("CORT_File"), "C:\\Tarvenix\\Logo citt\xE0.bmp");
    EXPECT_EQ(key("RF_File"), "C:\\Ricevute\\Citt\xE0.txt");
    EXPECT_EQ(key("MF_Active"), "-1");
    EXPECT_EQ(key("CORT_Logo"), "1");
    EXPECT_EQ(key("MF_Buffer"), "0");
    EXPECT_EQ(key("Gestaro_Setting"), "0");
    // Not written by a save, whatever the window showed.
    EXPECT_EQ(key("MF_Driver"), "C:\\Driver\\OndaDriver.exe");
    EXPECT_EQ(key("MF_ChkLog"), "-1");
    EXPECT_EQ(key("Display_Delay"), "7");
    EXPECT_EQ(key("Cort_Sett"), "4800,E,7,2");
    // The save reloads the settings into the window.
    EXPECT_EQ(textOf(field(fiscal::campi::MF_Driver)), "C:\\Driver\\OndaDriver.exe");
    EXPECT_EQ(textOf(field(fiscal::campi::MF_Delay)), "120");
}

TEST_F(Gui, AListFieldRefusesATextItDoesNotHoldAndAFreeFieldTakesIt) {
    start();
    showThroughTray();
    HWND tipo = field(display::campi::DLY_Type);
    const LRESULT entries = ::SendMessageA(tipo, CB_GETCOUNT, 0, 0);
    std::string chosen;
    if (entries > 0) {
        // Picked by the user from the list.
        ::SendMessageA(tipo, CB_SETCURSEL, 0, 0);
        ::SendMessageA(window(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(tipo), CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(tipo));
        chosen = textOf(tipo);
        EXPECT_FALSE(chosen.empty());
    }
    typeInto(window(), display::campi::DLY_Type, "NON IN ELENCO");
    typeInto(window(), display::campi::DLY_com, "Ne01:");
    save();
    EXPECT_EQ(key("Display_Type"), chosen);
    EXPECT_EQ(key("Display_COM"), "Ne01:");
    EXPECT_EQ(textOf(tipo), chosen);
}

TEST_F(Gui, LongTextsLettersAndAccentsAreSavedAsTypedAndNothingElse) {
    start();
    showThroughTray();
    const std::set<std::string> before = keysInFile();
    std::vector<std::pair<std::string, std::string>> typed;
    for (const CampoDiTesto& c : kCampiDiTesto) {
        std::string text = std::string(c.key) + " \xE0\xE8\xEC\xF2\xF9 lettere ";
        text.resize(255 + typed.size() * 7, 'x');
        typeInto(window(), *c.campo, text);
        typed.emplace_back(c.key, text);
    }
    // A line break in a single-line field ends its text: no line of its own reaches the file.
    typeInto(window(), courtesy::campi::Cort_File, "C:\\Logo.bmp\r\nMF_ChkLog=0\r\n[Altro]");
    typed.back().second = "C:\\Logo.bmp";
    save();

    for (const auto& [name, text] : typed) EXPECT_EQ(key(name), text) << name;
    EXPECT_EQ(key("MF_ChkLog"), "-1");
    for (const std::string& name : keysInFile())
        EXPECT_TRUE(before.count(name) || kChiaviDelSalvataggio.count(name)) << "unexpected key " << name;
    for (const auto& [name, value] : iniEntries(ini_(), "Altro")) ADD_FAILURE() << "section [Altro]: " << name;
    EXPECT_TRUE(program_->responds());
}

TEST_F(Gui, NascondiTwiceLeavesOneTrayIcon) {
    start();
    for (int round = 0; round < 2; ++round) {
        showThroughTray();
        click(button(IDC_CMDNASCONDI));
        EXPECT_FALSE(::IsWindowVisible(window()));
    }
    EXPECT_TRUE(trayIconShown(window(), app::kTrayIconId));
    for (UINT other : {0u, 2u, 3u}) EXPECT_FALSE(trayIconShown(window(), other));
}

TEST_F(Gui, EsciAnsweredNoHidesTheWindowAndPollingGoesOn) {
    start(std::string(kIniDiPartenza) + "MF_Active=-1\r\nMF_File=" + folder_ + "\\Scontrino.txt\r\n");
    showThroughTray();
    menuCommand(window(), IDM_ESCI);
    answerExitQuestion(IDNO);
    EXPECT_TRUE(program_->running());
    EXPECT_FALSE(::IsWindowVisible(window()));
    EXPECT_TRUE(trayIconShown(window(), app::kTrayIconId));

    // A receipt that Gestaro leaves is still taken by the polling cycle.
    const std::string job = folder_ + "\\Gestaro\\scontrino 1.txt";
    std::ofstream(job, std::ios::binary) << "SCONTRINO\r\n";
    EXPECT_TRUE(waitUntil([&] { return !std::filesystem::exists(job); }));
}

// The question's modal loop waits on none of the change notifications: the window's timer takes
// them in. With the fallback tick stretched to an hour and every device on and watched, so that
// no device is due meanwhile, only that can have woken the fiscal printer.
TEST_F(Gui, AReceiptDroppedWhileTheExitQuestionWaitsIsTakenAtOnce) {
    ::SetEnvironmentVariableA("PONTIX_TEST_FALLBACK_HUNDREDTHS", "360000");
    start(std::string(kIniDiPartenza) + "MF_Active=-1\r\nMF_File=" + folder_ + "\\Scontrino.txt\r\n" +
          "Display_File=" + folder_ + "\\Display.txt\r\nRF_Active=-1\r\nRF_File=" + folder_ +
          "\\Ricevuta.txt\r\nCort_Active=-1\r\n");
    ::SetEnvironmentVariableA("PONTIX_TEST_FALLBACK_HUNDREDTHS", nullptr);
    showThroughTray();
    menuCommand(window(), IDM_ESCI);
    ASSERT_NE(program_->waitForMessageBox(), nullptr);
    const std::string job = folder_ + "\\Gestaro\\scontrino 1.txt";
    std::ofstream(job, std::ios::binary) << "SCONTRINO\r\n";
    EXPECT_TRUE(waitUntil([&] { return !std::filesystem::exists(job); }));
    answerExitQuestion(IDNO);
    EXPECT_TRUE(program_->running());
}

TEST_F(Gui, TheCloseBoxAsksLikeEsci) {
    start();
    showThroughTray();
    ::PostMessageA(window(), WM_CLOSE, 0, 0);
    answerExitQuestion(IDNO);
    EXPECT_TRUE(program_->running());
    EXPECT_FALSE(::IsWindowVisible(window()));
}

TEST_F(Gui, ASecondEsciOrCloseWhileTheQuestionIsOpenAsksNothingMore) {
    start();
    showThroughTray();
    menuCommand(window(), IDM_ESCI);
    HWND box = program_->waitForMessageBox();
    ASSERT_NE(box, nullptr);
    // Sent, not posted: handled in order, before the program answers the next message.
    ::SendNotifyMessageA(window(), WM_CLOSE, 0, 0);
    ::SendNotifyMessageA(window(), WM_COMMAND, MAKEWPARAM(IDM_ESCI, 0), 0);
    ASSERT_TRUE(program_->responds());
    std::size_t boxes = 0;
    for (HWND w : program_->windows("#32770")) boxes += ::IsWindowVisible(w) ? 1 : 0;
    EXPECT_EQ(boxes, 1u);
    answerExitQuestion(IDNO);
    ASSERT_TRUE(program_->responds());
    EXPECT_TRUE(program_->windows("#32770").empty() ||
                !::IsWindowVisible(program_->windows("#32770").front()));
    EXPECT_TRUE(program_->running());
}

TEST_F(Gui, TheIconComesBackWhenTheTaskbarIsCreatedAgain) {
    start();
    // The taskbar lost its icons (Explorer restarted), then says it is back.
    NOTIFYICONDATAA gone{};
    gone.cbSize = app::kTrayRecordSize;
    gone.hWnd = window();
    gone.uID = app::kTrayIconId;
    ASSERT_TRUE(::Shell_NotifyIconA(NIM_DELETE, &gone));
    ASSERT_FALSE(trayIconShown(window(), app::kTrayIconId));
    ::SendMessageA(window(), ::RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_TRUE(trayIconShown(window(), app::kTrayIconId));
    // And the icon still opens the window.
    showThroughTray();
}

TEST_F(Gui, EsciAnsweredYesEndsTheProgramAndRemovesTheIcon) {
    start();
    HWND main = window();
    menuCommand(main, IDM_ESCI);
    answerExitQuestion(IDYES);
    ASSERT_TRUE(program_->waitForEnd());
    EXPECT_EQ(program_->exitCode(), 0u);
    EXPECT_FALSE(trayIconShown(main, app::kTrayIconId));
}

TEST_F(Gui, WindowsShuttingDownEndsTheProgramWithoutAQuestion) {
    start();
    HWND main = window();
    DWORD_PTR result = 0;
    ::SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 30000, &result);
    EXPECT_NE(result, 0u) << "the program lets Windows shut down";
    ::SendMessageTimeoutA(main, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 30000, &result);
    ASSERT_TRUE(program_->waitForEnd());
    EXPECT_FALSE(trayIconShown(main, app::kTrayIconId));
}

// The installer's way to end a running copy before it replaces it.
TEST_F(Gui, TheCloseMessageEndsTheProgramWithoutAQuestion) {
    start();
    HWND main = window();
    DWORD_PTR answer = 0;
    ASSERT_NE(::SendMessageTimeoutA(main, ::RegisterWindowMessageA(app::kCloseMessageName), 0, 0, SMTO_NORMAL,
                                    30000, &answer),
              0);
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(app::kCloseMessageAccepted)) << "the installer knows it was understood";
    ASSERT_TRUE(program_->waitForEnd());
    EXPECT_EQ(program_->exitCode(), 0u);
    EXPECT_FALSE(trayIconShown(main, app::kTrayIconId));
}

// A question on screen belongs to a handler still running: the close comes once it is answered.
TEST_F(Gui, TheCloseMessageWaitsForTheQuestionOnScreen) {
    start();
    showThroughTray();
    menuCommand(window(), IDM_ESCI);
    HWND box = program_->waitForMessageBox();
    ASSERT_NE(box, nullptr);
    // Sent, not posted: handled before the program answers the next message.
    ::SendNotifyMessageA(window(), ::RegisterWindowMessageA(app::kCloseMessageName), 0, 0);
    ASSERT_TRUE(program_->responds());
    EXPECT_TRUE(program_->running());
    EXPECT_TRUE(::IsWindow(box));
    answerExitQuestion(IDNO);
    ASSERT_TRUE(program_->waitForEnd());
    EXPECT_EQ(program_->exitCode(), 0u);
}

TEST_F(Gui, AboutTwiceOpensOneBoxThatOpensAgainAfterChiudi) {
    start();
    showThroughTray();
    sendCommand(window(), IDM_ABOUT);
    sendCommand(window(), IDM_ABOUT);
    auto boxes = program_->windows("PontixAbout", "About");
    ASSERT_EQ(boxes.size(), 1u);
    HWND box = boxes.front();
    EXPECT_TRUE(::IsWindowVisible(box));
    HWND chiudi = ::GetDlgItem(box, IDC_ABOUT_CHIUDI);
    ASSERT_NE(chiudi, nullptr);
    EXPECT_EQ(textOf(chiudi), "Chiudi");
    click(chiudi);
    EXPECT_FALSE(::IsWindow(box));
    EXPECT_TRUE(program_->windows("PontixAbout").empty());

    sendCommand(window(), IDM_ABOUT);
    EXPECT_EQ(program_->windows("PontixAbout", "About").size(), 1u);
}

// No courtesy port is set: the test print says why it cannot go out, and the program goes on.
TEST_F(Gui, TheTestPrintWithoutACourtesyPortSaysWhy) {
    start();
    showThroughTray();
    EXPECT_EQ(testPrint(), "Errore: Tipo non corrispondente");
    ASSERT_TRUE(program_->responds());
    EXPECT_TRUE(program_->windows("#32770").empty() || !::IsWindowVisible(program_->windows("#32770").front()));
}

// The clipboard's text, as another program pastes it.
std::string clipboardText() {
    if (!::OpenClipboard(nullptr)) return "<no clipboard>";
    std::string text;
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(::GlobalLock(data))) text = bytes;
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

// "Strumenti" > "Verifica dispositivi": the checks of the fiscal printer, which is on, under its
// name; the driver program that is not there fails, with what to do beside it. "Copia" gives the
// report as the command line writes it; once the driver is there, "Ripeti" finds nothing wrong.
// Each run is in the log.
TEST_F(Gui, VerificaDispositiviOpensFromTheMenuWithEveryCheckAndWhatToDo) {
    const std::string driver = folder_ + "\\Onda Driver.exe";
    start("[VARIE]\r\nGestaro_Setting=0\r\nMF_Active=-1\r\nMF_Prot=ONDA DRIVER - 91\r\nMF_File=" + folder_ +
          "\\MF_File.txt\r\nMF_File_Output=" + folder_ + "\\MF_Output.txt\r\nMF_Driver=" + driver + "\r\n");
    showThroughTray();
    sendCommand(window(), IDM_VERIFICA);
    sendCommand(window(), IDM_VERIFICA);
    const auto found = program_->windows("PontixVerificaDispositivi", "Verifica dispositivi");
    ASSERT_EQ(found.size(), 1u);
    HWND verifica = found.front();
    EXPECT_TRUE(::IsWindowVisible(verifica));
    EXPECT_EQ(textOf(::GetDlgItem(verifica, IDC_VERIFICA_ESITO)).rfind("1 verifica non riuscita su ", 0), 0u);
    const std::string rows = listText(::GetDlgItem(verifica, IDC_VERIFICA_LISTA));
    EXPECT_NE(rows.find("\tMisuratore fiscale (ONDA DRIVER - 91)\t\r\n"), std::string::npos) << rows;
    EXPECT_NE(rows.find("NO\tFile Driver: " + driver + " non trovato\tInstallare il driver del misuratore"),
              std::string::npos)
        << rows;
    EXPECT_NE(rows.find("OK\tCartella dei lavori di Gestaro: " + folder_ + "\\Gestaro presente e scrivibile\t"),
              std::string::npos)
        << rows;

    click(::GetDlgItem(verifica, IDC_VERIFICA_COPIA));
    const std::string copied = clipboardText();
    EXPECT_EQ(copied.rfind("Verifica dispositivi\r\nPontix versione ", 0), 0u) << copied;
    EXPECT_NE(copied.find("  NO  File Driver: " + driver + " non trovato\r\n      Cosa fare: "), std::string::npos)
        << copied;

    std::ofstream(driver, std::ios::binary) << "MZ";
    click(::GetDlgItem(verifica, IDC_VERIFICA_RIPETI));
    EXPECT_EQ(textOf(::GetDlgItem(verifica, IDC_VERIFICA_ESITO)).rfind("Tutte le ", 0), 0u);
    std::ifstream log(folder_ + "\\Pontix.log", std::ios::binary);
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find(" - Verifica dispositivi: 1 verifica non riuscita su "), std::string::npos) << logged;
    EXPECT_NE(logged.find(" - Verifica dispositivi: Tutte le "), std::string::npos) << logged;

    click(::GetDlgItem(verifica, IDC_VERIFICA_CHIUDI));
    EXPECT_FALSE(::IsWindow(verifica));
}

// "Strumenti" > "Pacchetto per l'assistenza": the save dialog proposes a name of the day; the
// cabinet is written where it is told, and a message says where.
TEST_F(Gui, PacchettoPerLAssistenzaIsSavedWhereTheDialogSays) {
    start();
    showThroughTray();
    menuCommand(window(), IDM_ASSISTENZA);
    HWND dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        const auto found = program_->windows("#32770", "Pacchetto per l'assistenza");
        return !found.empty() && ::IsWindowVisible(dialog = found.front());
    }));
    // The file name field of the system's save dialog.
    constexpr int kFileNameField = 1148;
    HWND name = ::GetDlgItem(dialog, kFileNameField);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(textOf(name).rfind("Pontix assistenza ", 0), 0u) << textOf(name);
    const std::string cab = folder_ + "\\assistenza.cab";
    ::SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(cab.c_str()));
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    // The message that follows the dialog, once it has gone.
    HWND box = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (HWND shown : program_->windows("#32770"))
            if (shown != dialog && ::IsWindowVisible(shown)) box = shown;
        return box != nullptr;
    }));
    EXPECT_EQ(messageBoxText(box).rfind("Pacchetto per l'assistenza salvato in:\r\n" + cab, 0), 0u)
        << messageBoxText(box);
    click(::GetDlgItem(box, IDOK));
    std::ifstream made(cab, std::ios::binary);
    std::string head(4, '\0');
    made.read(head.data(), 4);
    EXPECT_EQ(head, "MSCF");
}

TEST_F(Gui, RapidRepeatedClicksOnEveryButtonAndTheIconCrashNothing) {
    start();
    for (int i = 0; i < 30; ++i) trayEvent(window(), WM_LBUTTONUP);
    for (int i = 0; i < 10; ++i) {
        click(button(IDC_CMDSALVA));
        EXPECT_EQ(testPrint(), "Errore: Tipo non corrispondente");
        sendCommand(window(), IDM_ABOUT);
        menuCommand(window(), IDM_ABOUT);
        menuCommand(window(), IDM_STR_U295);
        menuCommand(window(), IDM_STAMPA_PORTE);
        trayEvent(window(), WM_LBUTTONUP);
        click(button(IDC_CMDNASCONDI));
        trayEvent(window(), WM_LBUTTONUP);
    }
    ASSERT_TRUE(program_->responds());
    EXPECT_TRUE(program_->running());
    EXPECT_EQ(program_->windows("PontixAbout").size(), 1u);
    EXPECT_TRUE(trayIconShown(window(), app::kTrayIconId));
    for (const std::string& name : keysInFile()) EXPECT_FALSE(name.empty());
    EXPECT_EQ(key("MF_ChkLog"), "-1");
}

}  // namespace
}  // namespace pontix::guitest

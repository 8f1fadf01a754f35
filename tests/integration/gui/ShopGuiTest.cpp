// The real Pontix.exe under Wine, as a shop meets it: a driver that never answers shows in the
// warning line and the history, and the next answered receipt clears it; Pontix.log rotates and
// keeps whole lines through kills; a hard stop in the middle of a burst loses nothing at the
// next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "GuiDriver.h"
#include "app/win32/resource.h"

namespace pontix::guitest {
namespace {

namespace fs = std::filesystem;

std::string windowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path.size() > 1 && path[1] == ':' ? path : "Z:" + path;
}

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

std::map<std::string, std::string> filesIn(const fs::path& folder) {
    std::map<std::string, std::string> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.is_regular_file()) found[entry.path().filename().string()] = contentsOf(entry.path());
    return found;
}

std::string jobName(const char* prefix, int round, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%d_%04d.txt", prefix, round, n);
    return name;
}

// Every line whole: a time stamp, a text, CR LF.
bool onlyWholeLines(const std::string& log) {
    static const std::regex line("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}(:[0-9]{2})? - [^\r\n]*");
    std::size_t start = 0;
    while (start < log.size()) {
        const std::size_t end = log.find("\r\n", start);
        if (end == std::string::npos) return false;
        if (!std::regex_match(log.substr(start, end - start), line)) return false;
        start = end + 2;
    }
    return true;
}

// A program folder whose Gestaro settings name the RCH ONDA protocol and a stand-in driver.
class Shop : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, temp);
        folder_ = fs::path(temp) / ("Pontix negozio " + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                    " " + std::to_string(::GetCurrentProcessId()));
        fs::create_directories(folder_ / "Tarvenix");
        fs::create_directories(folder_ / "Driver");
        useDriver(PONTIX_DRIVER_SILENT, 0);
        writeFile(folder_ / "Tarvenix" / "_Local.ini",
                  "[Varie]\r\nMisPre=91\r\nDelay=2\r\nMF_FILE_DRIVER=" + driver() + "\r\n");
        writeFile(folder_ / "_Pontix.ini", "[VARIE]\r\nGestaro_Setting=-1\r\nGestaro_Directory=" +
                                               (folder_ / "Tarvenix").string() + "\r\nMF_File=" + driverFile("MF_File.txt") +
                                               "\r\nMF_File_Output=" + driverFile("MF_Output.txt") + "\r\n");
    }
    void TearDown() override {
        program_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::string driver() const { return (folder_ / "Driver" / "Onda Driver.exe").string(); }
    std::string driverFile(const char* name) const { return (folder_ / "Driver" / name).string(); }
    // The driver program the next hand-over starts, and the hundredths it takes to answer.
    void useDriver(const char* program, int hundredths) {
        ASSERT_TRUE(::CopyFileA(windowsPath(program).c_str(), driver().c_str(), FALSE));
        writeFile(driver() + ".args", driverFile("MF_File.txt") + "\r\n" + driverFile("MF_Output.txt") + "\r\n" +
                                          driverFile("journal.txt") + "\r\n" + std::to_string(hundredths) + "\r\n");
    }
    void start() {
        program_ = std::make_unique<PontixProcess>(windowsPath(PONTIX_EXE), folder_.string());
        ASSERT_TRUE(program_->started());
        ASSERT_NE(program_->mainWindow(), nullptr);
    }
    // Written beside the outbox and moved in, so the program never sees half a receipt.
    void drop(const std::string& name, const std::string& bytes) {
        writeFile(folder_ / (name + ".tmp"), bytes);
        fs::rename(folder_ / (name + ".tmp"), folder_ / "Gestaro" / name);
    }
    HWND history() {
        sendCommand(program_->mainWindow(), IDM_ULTIMI_LAVORI);
        const auto found = program_->windows("PontixUltimiLavori", "Ultimi lavori");
        return found.empty() ? nullptr : found.front();
    }
    std::string historyText(int id) {
        HWND window = history();
        if (window == nullptr) return "";
        HWND control = ::GetDlgItem(window, id);
        return id == IDC_STORICO_LISTA ? listText(control) : textOf(control);
    }
    int started() {
        const std::string journal = contentsOf(driverFile("journal.txt"));
        int count = 0;
        for (std::size_t at = journal.find("started: "); at != std::string::npos; at = journal.find("started: ", at + 1))
            ++count;
        return count;
    }
    std::string log() { return contentsOf(folder_ / "Pontix.log"); }

    fs::path folder_;
    std::unique_ptr<PontixProcess> program_;
};

TEST_F(Shop, ASilentDriverShowsAndTheNextAnsweredReceiptClearsIt) {
    start();
    EXPECT_EQ(historyText(IDC_STORICO_AVVISO), "Nessun avviso");
    drop("muto.txt", "SCONTRINO MUTO\r\n");
    ASSERT_TRUE(waitUntil([&] { return historyText(IDC_STORICO_AVVISO) != "Nessun avviso"; }, 60000));
    EXPECT_EQ(historyText(IDC_STORICO_AVVISO), "Misuratore fiscale: scontrino non confermato dal driver");
    const std::string dropped = historyText(IDC_STORICO_LISTA);
    EXPECT_NE(dropped.find("\tMisuratore fiscale\tmuto.txt\tnon confermato dal driver, scartato (dopo 102 attese)\r\n"),
              std::string::npos)
        << dropped;
    EXPECT_NE(log().find(" - Misuratore fiscale - muto.txt - non confermato dal driver"), std::string::npos);

    useDriver(PONTIX_DRIVER_STANDIN, 5);
    drop("risposto.txt", "SCONTRINO 2\r\n");
    ASSERT_TRUE(waitUntil([&] { return historyText(IDC_STORICO_AVVISO) == "Nessun avviso"; }, 60000));
    const std::string lines = historyText(IDC_STORICO_LISTA);
    EXPECT_NE(lines.find("\tMisuratore fiscale\trisposto.txt\tconfermato dal driver\r\n"), std::string::npos) << lines;
    EXPECT_LT(lines.find("risposto.txt"), lines.find("muto.txt"));  // newest first
    EXPECT_TRUE(program_->running());
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

// Gestaro names every receipt alike: three receipts are three entries and three log lines, and
// after the program was closed and started again "Ultimi lavori" still lists them.
TEST_F(Shop, EveryReceiptIsAnEntryOfItsOwnAndARestartStillListsThem) {
    useDriver(PONTIX_DRIVER_STANDIN, 2);
    start();
    const std::string answered = "\tMisuratore fiscale\tSCONTRINO.TXT\tconfermato dal driver\r\n";
    for (int i = 1; i <= 3; ++i) {
        drop("SCONTRINO.TXT", "SCONTRINO " + std::to_string(i) + "\r\n");
        ASSERT_TRUE(waitUntil([&] { return countOf(historyText(IDC_STORICO_LISTA), answered) == std::size_t(i); }, 60000))
            << historyText(IDC_STORICO_LISTA);
    }
    EXPECT_EQ(started(), 3);
    EXPECT_EQ(countOf(log(), " - Misuratore fiscale - SCONTRINO.TXT - confermato dal driver\r\n"), 3u);
    EXPECT_NE(log().find(" - Avvio: Pontix versione "), std::string::npos);
    const std::string before = historyText(IDC_STORICO_LISTA);

    // Closed the way the user closes it, then started again.
    menuCommand(program_->mainWindow(), IDM_ESCI);
    HWND box = program_->waitForMessageBox();
    ASSERT_NE(box, nullptr);
    click(::GetDlgItem(box, IDYES));
    ASSERT_TRUE(program_->waitForEnd());
    EXPECT_NE(log().find(" - Chiusura: Pontix versione "), std::string::npos);
    start();
    const std::string after = historyText(IDC_STORICO_LISTA);
    EXPECT_EQ(countOf(after, answered), 3u) << after;
    // The same entries at the same times, to the second.
    std::size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = before.find(answered, from);
        ASSERT_NE(at, std::string::npos);
        const std::size_t lineStart = before.rfind("\r\n", at);
        const std::string line = before.substr(lineStart == std::string::npos ? 0 : lineStart + 2,
                                               at + answered.size() - (lineStart == std::string::npos ? 0 : lineStart + 2));
        EXPECT_NE(after.find(line), std::string::npos) << line;
        from = at + 1;
    }
}

// A receipt whose driver cannot be started is tried at every tick: one entry with its tries
// counted, and one log line that names the command line and the system's reason, until it is
// set aside.
TEST_F(Shop, AReceiptTriedAtEveryTickIsOneEntryWithItsTries) {
    fs::remove(driver());
    start();
    drop("SCONTRINO.TXT", "SCONTRINO\r\n");
    const std::regex tries(", ([0-9]+) tentativi\r\n");
    std::smatch found;
    ASSERT_TRUE(waitUntil([&] {
        const std::string lines = historyText(IDC_STORICO_LISTA);
        return std::regex_search(lines, found, tries) && std::stoi(found[1]) >= 3;
    }, 60000)) << historyText(IDC_STORICO_LISTA);
    const std::string lines = historyText(IDC_STORICO_LISTA);
    EXPECT_EQ(countOf(lines, "\tSCONTRINO.TXT\tnon consegnato al driver (driver non avviato: \"" + driver() + "\": "), 1u)
        << lines;
    ASSERT_TRUE(waitUntil([&] { return historyText(IDC_STORICO_LISTA).find("messo da parte (in Accantonati\\SCONTRINO.TXT)") != std::string::npos; },
                          90000));
    EXPECT_EQ(countOf(log(), " - Misuratore fiscale - SCONTRINO.TXT - non consegnato al driver (driver non avviato: \""), 1u)
        << log();
    EXPECT_TRUE(fs::exists(folder_ / "Accantonati" / "SCONTRINO.TXT"));
}

// A receipt set aside while the driver's folder was missing goes back from "Ultimi lavori" after
// a Yes, once: the driver prints it once, and the entry offers it no more.
TEST_F(Shop, ASetAsideReceiptIsSentAgainOnceAfterYes) {
    useDriver(PONTIX_DRIVER_STANDIN, 2);
    start();
    fs::rename(folder_ / "Driver", folder_ / "Driver via");
    drop("SCONTRINO.TXT", "SCONTRINO DA RIMANDARE\r\n");
    ASSERT_TRUE(waitUntil([&] { return fs::exists(folder_ / "Accantonati" / "SCONTRINO.TXT"); }, 90000));
    fs::rename(folder_ / "Driver via", folder_ / "Driver");
    HWND window = history();
    ASSERT_NE(window, nullptr);
    HWND list = ::GetDlgItem(window, IDC_STORICO_LISTA);
    HWND rimanda = ::GetDlgItem(window, IDC_STORICO_RIMANDA);
    const std::string before = listText(list);
    const std::string newest = before.substr(0, before.find("\r\n"));
    ASSERT_NE(newest.find("\tMisuratore fiscale\tSCONTRINO.TXT\tmesso da parte (in Accantonati\\SCONTRINO.TXT)"),
              std::string::npos)
        << before;
    ASSERT_TRUE(selectListRow(list, 0));
    ASSERT_TRUE(program_->responds());
    ASSERT_TRUE(::IsWindowEnabled(rimanda));

    // Asked first: No keeps it where it is.
    ::PostMessageA(rimanda, BM_CLICK, 0, 0);
    HWND box = program_->waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(messageBoxText(box), "Rimandare SCONTRINO.TXT al misuratore fiscale?\r\n\r\n"
                                   "Se lo scontrino era stato stampato comunque, verr\xE0 stampato una seconda volta.");
    click(::GetDlgItem(box, IDNO));
    ASSERT_TRUE(program_->responds());
    EXPECT_TRUE(fs::exists(folder_ / "Accantonati" / "SCONTRINO.TXT"));
    EXPECT_EQ(started(), 0);

    // Yes, by a double click: one question, one receipt printed.
    ::PostMessageA(rimanda, BM_CLICK, 0, 0);
    ::PostMessageA(rimanda, BM_CLICK, 0, 0);
    box = program_->waitForMessageBox();
    ASSERT_NE(box, nullptr);
    click(::GetDlgItem(box, IDYES));
    ASSERT_TRUE(waitUntil([&] { return started() == 1; }, 60000));
    for (int tick = 0; tick < 6; ++tick) {
        ::Sleep(500);
        ASSERT_TRUE(program_->responds());
    }
    EXPECT_TRUE(program_->windows("#32770").empty() || !::IsWindowVisible(program_->windows("#32770").front()));
    EXPECT_EQ(started(), 1);
    EXPECT_FALSE(fs::exists(folder_ / "Accantonati" / "SCONTRINO.TXT"));
    const std::string lines = listText(list);
    EXPECT_NE(lines.find("\tMisuratore fiscale\tSCONTRINO.TXT\tconfermato dal driver\r\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("\tMisuratore fiscale\tSCONTRINO.TXT\trimandato (da Accantonati\\SCONTRINO.TXT)\r\n"), std::string::npos);
    EXPECT_NE(lines.find("messo da parte (in Accantonati\\SCONTRINO.TXT), rimandato\r\n"), std::string::npos);
    EXPECT_NE(log().find(" - Misuratore fiscale - SCONTRINO.TXT - rimandato (da Accantonati\\SCONTRINO.TXT)\r\n"),
              std::string::npos);
}

// A history row read back from a Pontix.log edited by hand, whose file name climbs out of the
// outbox: neither "Rimanda" nor "Apri cartella" is offered for it; a genuine row beside it has both.
TEST_F(Shop, AHistoryRowWithAClimbingFileNameOffersNoRimanda) {
    fs::create_directories(folder_ / "Accantonati");
    writeFile(folder_ / "Accantonati" / "fuori.txt", "SCONTRINO FUORI\r\n");
    writeFile(folder_ / "Accantonati" / "SCONTRINO.TXT", "SCONTRINO\r\n");
    writeFile(folder_ / "Pontix.log",
              "18/12/2026 08:00:00 - Misuratore fiscale - ..\\..\\fuori.txt - messo da parte (in Accantonati\\fuori.txt)\r\n"
              "18/12/2026 08:00:01 - Misuratore fiscale - SCONTRINO.TXT - messo da parte (in Accantonati\\SCONTRINO.TXT)\r\n");
    start();
    HWND window = history();
    ASSERT_NE(window, nullptr);
    HWND list = ::GetDlgItem(window, IDC_STORICO_LISTA);
    const std::string rows = listText(list);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < rows.size();) {
        const std::size_t end = rows.find("\r\n", at);
        lines.push_back(rows.substr(at, end - at));
        at = end + 2;
    }
    const auto rowOf = [&](const std::string& file) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find("\t" + file + "\tmesso da parte") != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    const int climbing = rowOf("..\\..\\fuori.txt"), genuine = rowOf("SCONTRINO.TXT");
    ASSERT_GE(climbing, 0) << rows;
    ASSERT_GE(genuine, 0) << rows;
    HWND rimanda = ::GetDlgItem(window, IDC_STORICO_RIMANDA);
    HWND apri = ::GetDlgItem(window, IDC_STORICO_APRI);
    ASSERT_TRUE(selectListRow(list, genuine));
    ASSERT_TRUE(program_->responds());
    EXPECT_TRUE(::IsWindowEnabled(rimanda));
    EXPECT_TRUE(::IsWindowEnabled(apri));
    ASSERT_TRUE(selectListRow(list, climbing));
    ASSERT_TRUE(program_->responds());
    EXPECT_FALSE(::IsWindowEnabled(rimanda));
    EXPECT_FALSE(::IsWindowEnabled(apri));
    // A click that comes anyway asks nothing and moves nothing.
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_STORICO_RIMANDA, BN_CLICKED), reinterpret_cast<LPARAM>(rimanda));
    ASSERT_TRUE(program_->responds());
    for (HWND box : program_->windows("#32770")) EXPECT_FALSE(::IsWindowVisible(box));
    EXPECT_EQ(contentsOf(folder_ / "Accantonati" / "fuori.txt"), "SCONTRINO FUORI\r\n");
    EXPECT_FALSE(fs::exists(folder_.parent_path() / "fuori.txt"));
}

// At its limit the log becomes Pontix.log.1, whole; killed while it writes, it keeps whole lines.
TEST_F(Shop, PontixLogRotatesAndAKillLeavesNoTornLine) {
    // Whole lines up to 100 bytes short of the limit: the run's first line (the keys its start
    // wrote, then its start line with the version, folder and devices) is longer and rotates it.
    const std::size_t room = 1024 * 1024 - 100;
    std::string full;
    const std::string line = "01/12/2026 08:00 - " + std::string(1000, 'v') + "\r\n";
    while (full.size() + 2 * line.size() <= room) full += line;
    full += "01/12/2026 08:00 - " + std::string(room - full.size() - 21, 'w') + "\r\n";
    writeFile(folder_ / "Pontix.log", full);
    useDriver(PONTIX_DRIVER_STANDIN, 1);
    start();
    for (int i = 0; i < 5; ++i) drop(jobName("S", 0, i), "SCONTRINO\r\n");
    ASSERT_TRUE(waitUntil([&] { return started() == 5 && fs::exists(folder_ / "Pontix.log.1"); }, 60000))
        << started() << "\n" << log().substr(log().size() > 2000 ? log().size() - 2000 : 0);
    const std::string older = contentsOf(folder_ / "Pontix.log.1");
    EXPECT_EQ(older, full);
    EXPECT_EQ(log().find(" - Avvio: "), 19u) << log().substr(0, 300);
    EXPECT_NE(log().find(" - Avvio: Pontix versione "), std::string::npos) << log().substr(0, 300);
    EXPECT_NE(log().find(jobName("S", 0, 0)), std::string::npos);
    EXPECT_LE(fs::file_size(folder_ / "Pontix.log.1"), 1024u * 1024u);
    ASSERT_TRUE(waitUntil([&] { return log().find(jobName("S", 0, 4)) != std::string::npos; }));
    EXPECT_TRUE(onlyWholeLines(log())) << log();

    // Killed at many moments of a burst: every line in the log is whole.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 20; ++i) drop(jobName("K", round, i), "X\r\n");
        const int before = started();
        ASSERT_TRUE(waitUntil([&] { return started() >= before + 3 + round; }, 60000));
        program_.reset();  // a hard stop
        EXPECT_TRUE(onlyWholeLines(log())) << "round " << round;
        start();
    }
}

// A hard stop in the middle of a burst: at the next start nothing stale prints, and every job
// that was waiting is in the start's set-aside folder with its bytes, in the history and the log.
TEST_F(Shop, AHardStopMidBurstThenAStartSetsEveryWaitingJobAside) {
    useDriver(PONTIX_DRIVER_STANDIN, 20);
    start();
    std::map<std::string, std::string> burst;
    for (int i = 0; i < 300; ++i) {
        const std::string name = jobName("S", 0, i);
        burst[name] = "SCONTRINO " + std::to_string(i) + "\r\nTOTALE " + std::to_string(i) + ",00\r\n";
        drop(name, burst[name]);
    }
    ASSERT_TRUE(waitUntil([&] { return started() >= 5; }, 60000));
    program_.reset();  // a hard stop
    std::map<std::string, std::string> waiting = filesIn(folder_ / "Gestaro");
    const auto inbox = filesIn(folder_ / "IN");
    ASSERT_FALSE(waiting.empty());
    const int handed = started();

    start();
    EXPECT_TRUE(filesIn(folder_ / "Gestaro").empty());
    EXPECT_TRUE(filesIn(folder_ / "IN").empty());
    std::vector<fs::path> starts;
    for (const auto& entry : fs::directory_iterator(folder_ / "Accantonati")) starts.push_back(entry.path());
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(std::regex_match(starts[0].filename().string(),
                                 std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}\\.[0-9]{2}\\.[0-9]{2}")));
    EXPECT_EQ(filesIn(starts[0] / "Gestaro"), waiting);
    EXPECT_EQ(filesIn(starts[0] / "IN"), inbox);
    for (const auto& [name, bytes] : inbox) EXPECT_EQ(bytes, burst[name]) << name;
    for (const auto& [name, bytes] : waiting) EXPECT_EQ(bytes, burst[name]) << name;

    const std::size_t count = waiting.size() + inbox.size();
    EXPECT_NE(log().find("Avvio: " + std::to_string(count) + " lavori non stampati messi da parte"), std::string::npos);
    const std::string lines = historyText(IDC_STORICO_LISTA);
    std::size_t listed = 0;
    for (std::size_t at = lines.find("messo da parte all'avvio"); at != std::string::npos;
         at = lines.find("messo da parte all'avvio", at + 1))
        ++listed;
    EXPECT_EQ(listed, count);
    // Nothing stale prints: some ticks later the driver has not been started again.
    for (int tick = 0; tick < 6; ++tick) {
        ::Sleep(500);
        ASSERT_TRUE(program_->responds());
    }
    EXPECT_EQ(started(), handed);
}

}  // namespace
}  // namespace pontix::guitest

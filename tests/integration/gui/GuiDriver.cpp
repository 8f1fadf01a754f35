/*
 * Starts a copy of the program as a child process and works it through window messages, so a test
 * sees what the program's own thread really handled. The constructor leaves behind a process
 * handle, a thread id and the main window, and the free functions below take window handles
 * obtained from these. Sent messages return after the program has handled them; posted ones return
 * at once, for commands that may open a modal box. List cells travel through memory allocated in
 * the list's process. The INI readers look at the file on disk, independent of any window.
 */
#include "GuiDriver.h"

#include <commctrl.h>
#include <shellapi.h>

#include <fstream>
#include <sstream>

#include "app/win32/FormView.h"
#include "app/win32/TrayIcon.h"
#include "core/IniDocument.h"
#include "platform/AsciiCase.h"

namespace pontix::guitest {

namespace {

// What collect compares against and where it gathers its matches; a null caption means the class
// alone decides.
struct Search {
    DWORD threadId;
    const char* className;
    const char* caption;
    std::vector<HWND> found;
};

// Returns TRUE even for a window that does not match, since FALSE would end the enumeration. The
// class is compared ignoring case, the caption exactly.
BOOL CALLBACK collect(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    char className[64] = {};
    ::GetClassNameA(window, className, sizeof className);
    if (lstrcmpiA(className, search->className) != 0) return TRUE;
    if (search->caption != nullptr && textOf(window) != search->caption) return TRUE;
    search->found.push_back(window);
    return TRUE;
}

}  // namespace

// The condition is tried before the clock, so one that already holds costs no sleep. The limit is
// checked between tries: a condition that blocks can overrun it.
bool waitUntil(const std::function<bool()>& condition, DWORD limitMs) {
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    while (!condition()) {
        if (::GetTickCount64() > end) return false;
        ::Sleep(10);
    }
    return true;
}

// Each early return leaves process_ empty, which started() reports as false.
PontixProcess::PontixProcess(const std::string& executable, const std::string& programFolder) {
    // Without its guardian: these tests end the program hard, at their end or on purpose.
    ::SetEnvironmentVariableA("PONTIX_TEST_SENZA_GUARDIANO", "1");
    const std::string copy = programFolder + "\\Pontix.exe";
    if (!::CopyFileA(executable.c_str(), copy.c_str(), FALSE)) return;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // Quoted because the folder may contain blanks, and kept in a string of its own because
    // CreateProcess takes a writable buffer.
    std::string commandLine = "\"" + copy + "\"";
    if (!::CreateProcessA(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          programFolder.c_str(), &startup, &info))
        return;
    // The thread handle is closed when the constructor ends; the thread id is enough to enumerate
    // windows later.
    const platform::win32::OwnedHandle thread(info.hThread);
    process_.reset(info.hProcess);
    processId_ = info.dwProcessId;
    threadId_ = info.dwThreadId;
    ::WaitForInputIdle(process_.get(), 60000);
    // Also stops when the program dies during start-up, leaving mainWindow_ null instead of using
    // up the whole limit.
    waitUntil([&] {
        const auto found = windows("PontixMainWindow");
        mainWindow_ = found.empty() ? nullptr : found.front();
        return mainWindow_ != nullptr || !running();
    });
    // Start-up is over once the program handles messages.
    responds();
}

PontixProcess::~PontixProcess() {
    if (!process_.valid()) return;
    if (running()) {
        ::TerminateProcess(process_.get(), 1);
        ::WaitForSingleObject(process_.get(), 30000);
    }
}

// Closing the handle makes the destructor return early. From then on running() and waitForEnd()
// say false, while the window and thread id stay usable.
void PontixProcess::leaveRunning() {
    process_.reset();
}

bool PontixProcess::running() const {
    return process_.valid() && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

bool PontixProcess::waitForEnd(DWORD limitMs) const {
    return process_.valid() && ::WaitForSingleObject(process_.get(), limitMs) == WAIT_OBJECT_0;
}

// Gives STILL_ACTIVE while the program runs or when there is no process, so wait for the end
// first.
DWORD PontixProcess::exitCode() const {
    DWORD code = STILL_ACTIVE;
    if (process_.valid()) ::GetExitCodeProcess(process_.get(), &code);
    return code;
}

// Finds top-level windows, hidden ones included; callers that care must test visibility.
std::vector<HWND> PontixProcess::windows(const char* className, const char* caption) const {
    Search search{threadId_, className, caption, {}};
    ::EnumThreadWindows(threadId_, &collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Null when the program ends or the limit passes first. Hidden dialogs are skipped, and with
// several visible ones the last enumerated wins.
HWND PontixProcess::waitForMessageBox() const {
    HWND box = nullptr;
    waitUntil([&] {
        for (HWND window : windows("#32770")) {
            if (::IsWindowVisible(window)) box = window;
        }
        return box != nullptr || !running();
    });
    return box;
}

bool PontixProcess::responds() const {
    if (mainWindow_ == nullptr) return false;
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutA(mainWindow_, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result) != 0;
}

HWND control(HWND mainWindow, const core::DescrizioneCampo& campo) { return ::GetDlgItem(mainWindow, app::controlId(campo)); }

HWND control(HWND mainWindow, int id) { return ::GetDlgItem(mainWindow, id); }

std::string textOf(HWND window) {
    // WM_GETTEXT works across processes, where GetWindowText reads only a cached caption.
    const LRESULT length = ::SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    // One byte more for the terminator, which WM_GETTEXT counts in the size but not in its result:
    // "About" needs 6 bytes and returns 5.
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    const LRESULT got = ::SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

namespace {

// Memory in another process, freed when it goes.
class RemoteMemory {
public:
    // List-view messages carry a bare pointer that Windows does not translate between processes,
    // so the structure must lie where the list can read it.
    RemoteMemory(HANDLE process, std::size_t bytes)
        : process_(process), memory_(::VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE)) {}
    ~RemoteMemory() {
        if (memory_ != nullptr) ::VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
    }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    char* get() const { return static_cast<char*>(memory_); }

private:
    HANDLE process_;
    void* memory_;
};

}  // namespace

// A list's item texts live in its own process: each cell is asked for into memory there.
std::string listText(HWND list) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(list, &processId);
    const platform::win32::OwnedHandle process(
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    if (!process.valid()) return "<no access to the list>";
    constexpr std::size_t kCell = 4096;
    // One block holds the item and, right behind it, the text buffer. Declared after the process
    // handle, it is freed before that handle closes.
    const RemoteMemory remote(process.get(), sizeof(LVITEMA) + kCell);
    if (remote.get() == nullptr) return "<no memory in the list's process>";
    const int rows = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    std::string text;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            LVITEMA item{};
            item.iSubItem = column;
            // An address in the list's process: it is passed on to the memory calls here, never
            // dereferenced.
            item.pszText = remote.get() + sizeof(LVITEMA);
            item.cchTextMax = kCell;
            std::vector<char> cell(kCell, '\0');
            // The single zero byte empties the remote text, so a cell the list does not fill
            // cannot show the previous cell's text.
            if (!::WriteProcessMemory(process.get(), remote.get(), &item, sizeof item, nullptr) ||
                !::WriteProcessMemory(process.get(), item.pszText, cell.data(), 1, nullptr))
                return "<cannot write into the list's process>";
            ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(remote.get()));
            if (!::ReadProcessMemory(process.get(), item.pszText, cell.data(), kCell, nullptr))
                return "<cannot read the list's process>";
            cell.back() = '\0';
            // Tabs go between cells, so empty outer cells still count: "", "X", "" becomes a tab,
            // X, a tab and CR LF.
            if (column > 0) text += '\t';
            text += cell.data();
        }
        text += "\r\n";
    }
    return text;
}

bool selectListRow(HWND list, int row) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(list, &processId);
    const platform::win32::OwnedHandle process(
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    if (!process.valid()) return false;
    const RemoteMemory remote(process.get(), sizeof(LVITEMA));
    if (remote.get() == nullptr) return false;
    LVITEMA state{};
    // The mask limits the change to these two bits; other item states stay as they are.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    if (!::WriteProcessMemory(process.get(), remote.get(), &state, sizeof state, nullptr)) return false;
    return ::SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(remote.get())) != FALSE;
}

void typeInto(HWND mainWindow, const core::DescrizioneCampo& campo, const std::string& text) {
    ::SendMessageA(control(mainWindow, campo), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void typeKeys(HWND control, const std::string& text) {
    // The cast keeps accented letters positive: \xE0 is sent as 224, not as a sign-extended -32.
    for (char c : text) ::SendMessageA(control, WM_CHAR, static_cast<unsigned char>(c), 1);
}

// Returns after the button's handler has finished. If that handler opens a modal box, this call
// blocks until the box closes, so such clicks must be posted.
void click(HWND button) { ::SendMessageA(button, BM_CLICK, 0, 0); }

void trayEvent(HWND mainWindow, UINT mouseMessage) {
    ::SendMessageA(mainWindow, app::WMAPP_NOTIFYCALLBACK, app::kTrayIconId, mouseMessage);
}

void menuCommand(HWND mainWindow, int id) {
    ::PostMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void sendCommand(HWND mainWindow, int id) {
    ::SendMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

bool trayIconShown(HWND mainWindow, UINT id) {
    // Changing nothing succeeds only for an icon the shell holds.
    NOTIFYICONDATAA data{};
    data.cbSize = app::kTrayRecordSize;
    data.hWnd = mainWindow;
    data.uID = id;
    return ::Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

std::string messageBoxText(HWND box) { return textOf(::GetDlgItem(box, 0xFFFF)); }

namespace {

BOOL CALLBACK noteIcon(HWND child, LPARAM lParam) {
    const LONG_PTR style = ::GetWindowLongPtrA(child, GWL_STYLE);
    // The type is a number in the low bits, not a flag, hence the mask. Other control classes
    // reuse those bits, so the child must also hand back an icon.
    if ((style & SS_TYPEMASK) == SS_ICON && ::IsWindowVisible(child) &&
        ::SendMessageA(child, STM_GETICON, 0, 0) != 0)
        *reinterpret_cast<bool*>(lParam) = true;
    return TRUE;
}

}  // namespace

bool messageBoxHasIcon(HWND box) {
    bool icon = false;
    ::EnumChildWindows(box, &noteIcon, reinterpret_cast<LPARAM>(&icon));
    return icon;
}

// A missing file gives an empty list. Names and values keep their blanks, and a section that
// occurs twice contributes both parts.
std::vector<std::pair<std::string, std::string>> iniEntries(const std::string& file,
                                                             const std::string& section) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::vector<std::pair<std::string, std::string>> entries;
    bool inSection = false;
    std::string line;
    std::istringstream lines(bytes.str());
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            // For "[VARIE]" the bracket is at 6, so 5 characters are taken from position 1.
            inSection = platform::equalsIgnoringCase(line.substr(1, line.find(']') - 1), section);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos) continue;
        // Splits at the first equals sign, so a value may contain more of them.
        entries.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return entries;
}

// The first match wins when a key is repeated. A key with nothing after its equals sign gives an
// empty string, an absent one nullopt.
std::optional<std::string> iniValue(const std::string& file, const std::string& section,
                                    const std::string& key) {
    for (const auto& [name, value] : iniEntries(file, section)) {
        if (platform::equalsIgnoringCase(name, key)) return value;
    }
    return std::nullopt;
}

}  // namespace pontix::guitest

/*
 * Carries one question and its answer between two processes: the asking side packs a port number
 * and settings into a WM_COPYDATA, the answering side checks and unpacks it and returns the port's
 * state as the message result. portSeenFromOutside chooses the way: it probes directly when nobody
 * holds the folder, otherwise it asks the holder's window.
 */
#include "app/win32/PortQuestion.h"

#include <charconv>

#include "app/win32/MainWindow.h"
#include "platform/win32/RunningCopy.h"
#include "platform/win32/SingleInstance.h"

namespace pontix::app {

namespace {

// A question holds a port number and a settings text: never more than this.
constexpr DWORD kLongestQuestion = 256;
constexpr int kHighestPort = 255;
// A window that has not taken its messages for this long is not waited for any longer.
constexpr UINT kAnswerWaitMs = 10000;
// The range check on a reply relies on NotAsked having the highest value of the states.
constexpr LRESULT kLastState = static_cast<LRESULT>(platform::PortState::NotAsked) + 1;

platform::PortState askRunningCopy(HWND window, int number, const std::string& settings) {
    std::string question = std::to_string(number) + "\t" + settings;
    COPYDATASTRUCT data{kPortQuestion, static_cast<DWORD>(question.size()), question.data()};
    DWORD_PTR answer = 0;
    // A timeout, a hung window and a reply outside 1 to kLastState all end as NotAsked.
    if (::SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                              kAnswerWaitMs, &answer) == 0 ||
        answer < 1 || answer > static_cast<DWORD_PTR>(kLastState))
        return platform::PortState::NotAsked;
    return static_cast<platform::PortState>(answer - 1);
}

}  // namespace

LRESULT answerCopyData(program::Application& application, const COPYDATASTRUCT& data) {
    if (data.dwData != kPortQuestion || data.lpData == nullptr || data.cbData == 0 || data.cbData > kLongestQuestion)
        return 0;
    // The sender does not count a terminating null, so the length comes from cbData.
    const std::string question(static_cast<const char*>(data.lpData), data.cbData);
    const std::size_t tab = question.find('\t');
    int number = 0;
    // Without a tab the range is empty and from_chars fails. "12" before the tab gives 12; "12x"
    // stops short of the tab and is refused.
    const char* end = question.data() + (tab == std::string::npos ? 0 : tab);
    const auto [at, error] = std::from_chars(question.data(), end, number);
    if (tab == std::string::npos || error != std::errc() || at != end || number < 1 || number > kHighestPort) return 0;
    return static_cast<LRESULT>(application.provaPorta(number, question.substr(tab + 1))) + 1;
}

platform::PortState portSeenFromOutside(const std::string& programFolder, platform::PortProbe& probe, int number,
                                        const std::string& settings) {
    if (!platform::win32::folderHeld(programFolder)) return probe.probe(number, settings);
    HWND running = platform::win32::windowOfCopyIn(programFolder, kMainWindowClass);
    // A held folder with no window yet gives NotAsked, not a probe.
    return running == nullptr ? platform::PortState::NotAsked : askRunningCopy(running, number, settings);
}

}  // namespace pontix::app

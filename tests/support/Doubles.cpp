/*
 * Records each request in a list the test can read and takes the reply from fields the test sets
 * beforehand, such as `answers`, `succeed` or `canOpen`. Hooks run inside the call, after its
 * record is made, so a test can change the world mid-call. The port keeps state between calls:
 * only an open port takes bytes, and `startWrite` leaves behind what `sent` later reports.
 */
#include "support/Doubles.h"

namespace pontix::testing {

void FakeClock::waitHundredths(std::int64_t hundredths) {
    waits.push_back(hundredths);
    if (hundredths > 0) now += hundredths;
    if (onWait) onWait();
}

platform::MessageAnswer RecordingMessages::show(const std::string& text,
                                                platform::MessageButtons buttons,
                                                platform::MessageIcon) {
    return showCaptioned(text, kProgramTitle, buttons);
}

platform::MessageAnswer RecordingMessages::showCaptioned(const std::string& text, const std::string& caption,
                                                         platform::MessageButtons buttons) {
    shown.push_back({text, buttons, caption});
    if (whileShown) whileShown();
    // Scripted answers are used up first. An empty queue gives No to a yes/no box, so nothing is
    // confirmed unless the test says so.
    if (!answers.empty()) {
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return buttons == platform::MessageButtons::YesNo ? platform::MessageAnswer::No
                                                      : platform::MessageAnswer::Ok;
}

namespace {
// Runs until the generation it was started in has been ended.
class RecordedProgram final : public platform::StartedProgram {
public:
    // Generations count up from 0, so -1 matches none and the program has ended from its start.
    RecordedProgram(std::shared_ptr<int> generation, bool ended)
        : generation_(std::move(generation)), startedIn_(ended ? -1 : *generation_) {}
    bool running() override { return *generation_ == startedIn_; }

private:
    std::shared_ptr<int> generation_;
    int startedIn_;
};
}  // namespace

std::unique_ptr<platform::StartedProgram> RecordingProcess::startMinimized(const std::string& program,
                                                                           const std::string& arguments) {
    started.push_back({program, arguments});
    if (!succeed) return nullptr;
    return std::make_unique<RecordedProgram>(generation_, endAtOnce);
}

bool RecordingSerialPort::open() {
    events.push_back("open");
    open_ = canOpen;
    return open_;
}

void RecordingSerialPort::close() {
    events.push_back("close");
    open_ = false;
}

platform::Written RecordingSerialPort::write(const std::string& bytes) {
    if (!open_) return platform::Written::Nothing;
    // Reached only while open: with 2 refusals set, the port must be opened again before the
    // second is used up.
    if (writesRefused > 0) {
        --writesRefused;
        events.push_back("refused");
        open_ = false;
        return platform::Written::Nothing;
    }
    received += bytes;
    if (onWrite) onWrite();
    return platform::Written::All;
}

bool RecordingSerialPort::startWrite(std::string bytes) {
    if (!open_) return false;
    // The bytes go at once, and a refusal still returns true: it shows only as 0 from `sent`.
    taken_ = write(bytes) == platform::Written::All ? bytes.size() : 0;
    looksLeft_ = looksOnItsWay;
    return true;
}

// With `looksOnItsWay` at 2, two looks give nothing and the third gives the count.
std::optional<std::size_t> RecordingSerialPort::sent() {
    if (looksLeft_ > 0) {
        --looksLeft_;
        return std::nullopt;
    }
    return taken_;
}

std::optional<std::string> FakeProtection::unprotect(const std::string& text) {
    const std::string prefix = "PROTECTED(";
    // The prefix test comes first, so `back` is not reached on an empty text.
    if (text.rfind(prefix, 0) != 0 || text.back() != ')') return std::nullopt;
    return text.substr(prefix.size(), text.size() - prefix.size() - 1);
}

}  // namespace pontix::testing

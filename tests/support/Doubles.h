#pragma once
// Test doubles of the platform services: they record what the program asked of them and
// answer from a script, so tests assert outcomes without windows, devices or real time.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DataProtection.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/SerialPort.h"
#include "platform/Shell.h"

namespace pontix::testing {

// Waits return at once; time moves on by exactly what was waited.
class FakeClock final : public platform::Clock {
public:
    std::int64_t nowHundredths() override { return now; }
    void waitHundredths(std::int64_t hundredths) override;
    LocalTime localTime() override { return local; }
    // Moves on with `now`, from the wall-clock time of `local` in UTC.
    std::int64_t unixSeconds() override { return unixAtZero + now / 100; }

    std::int64_t now = 0;
    std::int64_t unixAtZero = 1797584707;
    std::vector<std::int64_t> waits;
    LocalTime local{2026, 12, 18, 9, 5, 7};
    // Runs after every wait, for tests that change the world while the program waits.
    std::function<void()> onWait;
};

class RecordingMessages final : public platform::Messages {
public:
    platform::MessageAnswer show(const std::string& text, platform::MessageButtons buttons,
                                 platform::MessageIcon icon) override;
    platform::MessageAnswer showCaptioned(const std::string& text, const std::string& caption,
                                          platform::MessageButtons buttons) override;

    struct Shown {
        std::string text;
        platform::MessageButtons buttons;
        std::string caption = kProgramTitle;  // the program's title unless the box has its own
    };
    static constexpr const char* kProgramTitle = "<program title>";
    std::vector<Shown> shown;
    std::deque<platform::MessageAnswer> answers;  // answered in order; then No / OK
    // Runs while a box is open, as the box's own message loop would run the program's loop.
    std::function<void()> whileShown;
};

class RecordingShell final : public platform::Shell {
public:
    void hideMainWindow() override { visible = false; record("hide"); }
    void showMainWindow() override { visible = true; record("show"); }
    void unloadMainWindow() override { unloaded = true; record("unload"); }
    void addTrayIcon() override { icon = true; record("add-icon"); }
    void removeTrayIcon() override { icon = false; record("remove-icon"); }
    void showTrouble(const std::string& text) override { trouble = text; }
    void clearTrouble() override { trouble.reset(); }
    void balloon(const std::string& title, const std::string& text) override {
        balloons.push_back({title, text});
    }
    void openFolder(const std::string& folder) override { openedFolders.push_back(folder); }

    struct Balloon {
        std::string title, text;
        bool operator==(const Balloon&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Balloon& b) {
            return out << b.title << ": " << b.text;
        }
    };
    std::vector<std::string> events;
    std::optional<std::string> trouble;  // the warning tooltip while the icon shows its warning
    std::vector<Balloon> balloons;
    std::vector<std::string> openedFolders;
    bool visible = true;
    bool icon = false;
    bool unloaded = false;
    // Runs after an event is recorded, inside the call that made it (it may throw, as a failing
    // window would).
    std::function<void(const std::string& event)> onEvent;

private:
    void record(const std::string& event) {
        events.push_back(event);
        if (onEvent) onEvent(event);
    }
};

class RecordingProcess final : public platform::Process {
public:
    // The programs it "starts" run until the test ends them with `endAll`, or at once when
    // `endAtOnce` is set.
    std::unique_ptr<platform::StartedProgram> startMinimized(const std::string& program,
                                                             const std::string& arguments) override;
    void endAll() { *generation_ += 1; }
    std::string failureText() const override { return succeed ? std::string() : failure; }

    struct Start {
        std::string program, arguments;
    };
    std::vector<Start> started;
    bool succeed = true;
    std::string failure = "Impossibile trovare il file specificato";  // what the system says when not
    bool endAtOnce = true;

private:
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

class RecordingSerialPort final : public platform::SerialPort {
public:
    void setPortNumber(int number) override { portNumber_ = number; }
    int portNumber() const override { return portNumber_; }
    void setSettings(const std::string& settings) override { settings_ = settings; }
    std::string settings() const override { return settings_; }
    void setOutputBufferSize(int bytes) override { outputBufferSize = bytes; }
    void setInputBufferSize(int bytes) override { inputBufferSize = bytes; }
    void setHandshaking(platform::Handshaking h) override { handshaking = h; }
    void setInputMode(platform::InputMode m) override { inputMode = m; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    platform::Written write(const std::string& bytes) override;
    bool startWrite(std::string bytes) override;
    std::optional<std::size_t> sent() override;

    std::string received;
    std::vector<std::string> events;  // "open", "close", and "refused" for a write refused
    bool canOpen = true;
    // The next n writes take not one byte, as on a handle left stale by a display unplugged
    // and plugged in again; like a real port, the port then closes itself.
    int writesRefused = 0;
    // Runs after every write, for tests that change the world while the program sends.
    std::function<void()> onWrite;
    // A write started without waiting is on its way for this many looks at it, as on a line
    // that takes its bytes at its own pace; 0: it is over at once.
    int looksOnItsWay = 0;
    int outputBufferSize = 0, inputBufferSize = 0;
    platform::Handshaking handshaking = platform::Handshaking::None;
    platform::InputMode inputMode = platform::InputMode::Text;

private:
    int portNumber_ = 1;
    std::string settings_ = "9600,N,8,1";
    bool open_ = false;
    std::size_t taken_ = 0;
    int looksLeft_ = 0;
};

// Marks a secret as protected without hiding it, so tests can see what was protected.
class FakeProtection final : public platform::DataProtection {
public:
    std::optional<std::string> protect(const std::string& secret) override {
        if (fail) return std::nullopt;
        return "PROTECTED(" + secret + ")";
    }
    std::optional<std::string> unprotect(const std::string& text) override;
    bool fail = false;
};

}  // namespace pontix::testing

#pragma once
// What the fuzz targets run on: files kept in memory and devices that only record, so one input
// costs microseconds and leaves nothing behind between runs.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Context.h"
#include "platform/Files.h"
#include "platform/NullDevices.h"
#include "support/ServicesOf.h"

namespace pontix::fuzz {

// Every file counts as settled: its stamp is its number of changes.
class MemoryFiles final : public platform::Files {
public:
    // Open to the checks, which set bytes here directly. Such a change is not counted and shows in
    // the stamp only if the size differs, unless changed or clear is called as well.
    std::map<std::string, std::string> files;

    void changed(const std::string& path) { ++versions_[path]; }
    // Empty again; a file made anew never has the stamp of one before it.
    void clear() {
        // The counts go up before the map is emptied, since the map supplies the paths. Files
        // already gone were counted when they were removed or renamed.
        for (const auto& [path, bytes] : files) changed(path);
        files.clear();
    }

    std::vector<std::string> listFiles(const std::string& folder) override {
        std::vector<std::string> names;
        // Pass the folder without a closing backslash. For "C:\Pontix", "C:\Pontix\a.txt" is
        // listed as "a.txt", while "C:\Pontix\log\b.txt" is left out by the second test.
        const std::string prefix = folder + "\\";
        for (const auto& [path, bytes] : files) {
            if (path.compare(0, prefix.size(), prefix) == 0 &&
                path.find('\\', prefix.size()) == std::string::npos)
                names.push_back(path.substr(prefix.size()));
        }
        return names;
    }
    bool fileExists(const std::string& path) override { return files.count(path) != 0; }
    // Folders are not kept at all: each one asked for exists, so no write fails for want of one.
    bool folderExists(const std::string&) override { return true; }
    bool entryExists(const std::string& path) override { return fileExists(path); }
    bool createFolder(const std::string&) override { return true; }
    bool rename(const std::string& from, const std::string& to) override {
        // An existing target is refused, never overwritten, which also rules out renaming a file
        // to itself.
        if (!fileExists(from) || fileExists(to)) return false;
        files[to] = std::move(files[from]);
        files.erase(from);
        // Both paths count as changed, so a file later made under the old name gets a new stamp.
        changed(from);
        changed(to);
        return true;
    }
    // Nothing in memory is ever held open.
    bool takeClosed(const std::string& from, const std::string& to) override { return rename(from, to); }
    bool copy(const std::string& from, const std::string& to) override {
        if (!fileExists(from)) return false;
        // Unlike rename, this overwrites an existing target.
        files[to] = files[from];
        changed(to);
        return true;
    }
    std::vector<std::string> listFolders(const std::string&) override { return {}; }
    bool removeFolder(const std::string&) override { return false; }
    bool remove(const std::string& path) override {
        // Counted even if there was no such file; the result still tells the two cases apart.
        changed(path);
        return files.erase(path) != 0;
    }
    std::optional<platform::FileStamp> stampOf(const std::string& path) override {
        if (!fileExists(path)) return std::nullopt;
        // Size and change count are the only parts that vary, so new contents of the same length
        // still give a new stamp when the change was counted.
        return platform::FileStamp{0, 0, files[path].size(), versions_[path], 0};
    }
    bool readStamped(const std::string& path, platform::StampedBytes& read) override {
        auto stamp = stampOf(path);
        if (!stamp) return false;
        // Bytes and stamp are taken with no change between them, so they belong together. For a
        // missing file the caller's object stays untouched.
        read = platform::StampedBytes{files[path], stamp};
        return true;
    }
    std::optional<std::string> readAll(const std::string& path) override {
        const auto found = files.find(path);
        // A missing file gives nothing, an empty one an empty string.
        if (found == files.end()) return std::nullopt;
        return found->second;
    }
    bool replaceContents(const std::string& path, const std::string& bytes) override {
        files[path] = bytes;
        changed(path);
        return true;
    }
    bool append(const std::string& path, const std::string& bytes) override {
        // Makes the file if it is missing, as replaceContents does.
        files[path] += bytes;
        changed(path);
        return true;
    }

private:
    // Entries are kept for removed files too; dropping them would let an old stamp come back.
    std::map<std::string, std::uint64_t> versions_;
};

// A port that is open once opened and keeps every write.
class RecordingPort final : public platform::SerialPort {
public:
    std::vector<std::string> writes;

    void setPortNumber(int) override {}
    int portNumber() const override { return 1; }
    void setSettings(const std::string&) override {}
    std::string settings() const override { return "9600,N,8,1"; }
    void setOutputBufferSize(int) override {}
    void setInputBufferSize(int) override {}
    void setHandshaking(platform::Handshaking) override {}
    void setInputMode(platform::InputMode) override {}
    // The single "=" is meant: it opens the port and returns true.
    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    platform::Written write(const std::string& bytes) override {
        // Kept even while the port is closed, when the answer is Nothing; a recorded piece alone
        // does not show that the port was open.
        writes.push_back(bytes);
        return open_ ? platform::Written::All : platform::Written::Nothing;
    }
    bool startWrite(std::string bytes) override {
        // The write is finished on the spot, so sent reports the full size at once, or 0 if the
        // port was closed.
        taken_ = write(bytes) == platform::Written::All ? bytes.size() : 0;
        return open_;
    }
    std::optional<std::size_t> sent() override { return taken_; }
    void reset() {
        writes.clear();
        open_ = false;
    }

private:
    bool open_ = false;
    std::size_t taken_ = 0;
};

// Time stands still and every wait returns at once.
class StillClock final : public platform::Clock {
public:
    std::int64_t nowHundredths() override { return now_; }
    // Moving the time on by the wait lets a loop with a deadline reach it; with a fixed count it
    // would never end.
    void waitHundredths(std::int64_t hundredths) override { now_ += hundredths; }
    // Fixed, and independent of the hundredths above.
    LocalTime localTime() override { return {2026, 12, 18, 12, 0}; }

private:
    std::int64_t now_ = 0;
};

class SilentMessages final : public platform::Messages {
public:
    // Answers Ok whatever buttons were offered, so no input stops at a question.
    platform::MessageAnswer show(const std::string&, platform::MessageButtons, platform::MessageIcon) override {
        return platform::MessageAnswer::Ok;
    }
};

class PlainProtection final : public platform::DataProtection {
public:
    // Text passes through unchanged both ways, so protecting and unprotecting gives back the
    // original.
    std::optional<std::string> protect(const std::string& secret) override { return secret; }
    std::optional<std::string> unprotect(const std::string& text) override { return text; }
};

// A program context over memory files and recording devices: made once, made empty for each input.
struct World {
    // Call this before setting up an input, as it also discards files and configuration already
    // put in.
    void clear() {
        files.clear();
        display.reset();
        context.cfg = core::Configurazione{};
    }

    MemoryFiles files;
    StillClock clock;
    SilentMessages messages;
    PlainProtection protection;
    platform::FixedLocale locale{platform::kItalianNumbers};
    platform::NoProcess process;
    platform::NoShell shell;
    RecordingPort display;
    platform::UnconnectedSerialPort courtesy;
    platform::NoPrinters printer;
    // Must stay the last member: members are built in the order declared, and this one is made
    // from the world's other parts.
    core::Context context{testing::servicesOf(*this), core::SystemPaths{"C:\\Pontix", "C:\\Pontix"}};
};

}  // namespace pontix::fuzz

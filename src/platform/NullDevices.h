#pragma once
// Stand-ins for devices whose real implementation a build does not have: they keep their
// settings and never reach a device.
#include "platform/Messages.h"
#include "platform/Printing.h"
#include "platform/Process.h"
#include "platform/SerialPort.h"
#include "platform/Shell.h"

namespace pontix::platform {

class UnconnectedSerialPort final : public SerialPort {
public:
    void setPortNumber(int number) override { number_ = number; }
    int portNumber() const override { return number_; }
    void setSettings(const std::string& settings) override { settings_ = settings; }
    std::string settings() const override { return settings_; }
    void setOutputBufferSize(int) override {}
    void setInputBufferSize(int) override {}
    void setHandshaking(Handshaking) override {}
    void setInputMode(InputMode) override {}
    bool open() override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    Written write(const std::string&) override { return Written::Nothing; }
    bool startWrite(std::string) override { return false; }
    std::optional<std::size_t> sent() override { return 0; }

private:
    int number_ = 1;
    std::string settings_ = "9600,N,8,1";
};

class NoProcess final : public Process {
public:
    std::unique_ptr<StartedProgram> startMinimized(const std::string&, const std::string&) override {
        // Null means the program could not be started; the inherited failureText stays empty, so
        // there is no reason to show.
        return nullptr;
    }
};

// A system with no printer installed.
class NoPrinters final : public Printing {
public:
    std::vector<InstalledPrinter> installedPrinters() override { return {}; }
    bool select(const std::string&) override { return false; }
    std::string currentDeviceName() override { return {}; }
    bool setFontName(const std::string&) override { return false; }
    void setFontSize(double) override {}
    void setBold(bool) override {}
    void setColour(Colour) override {}
    void setPosition(double, double) override {}
    bool drawBitmap(const std::string&) override { return false; }
    PrintedPart printLineFrom(const std::string&, std::size_t) override { return {.printed = false}; }
    bool drawEan13(const Ean13Symbol&) override { return false; }
    bool endJob() override { return false; }
    void dropJob() override {}
};

// For a program that no one watches (a command line's run): nothing is shown, and a question is
// answered No.
class NoMessages final : public Messages {
public:
    MessageAnswer show(const std::string&, MessageButtons buttons, MessageIcon) override {
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
};

// For programs without a window: benchmarks and tools.
class NoShell final : public Shell {
public:
    void hideMainWindow() override {}
    void showMainWindow() override {}
    // Returns without ending the program, so the caller's code runs on after it.
    void unloadMainWindow() override {}
    void addTrayIcon() override {}
    void removeTrayIcon() override {}
    void showTrouble(const std::string&) override {}
    void clearTrouble() override {}
    void balloon(const std::string&, const std::string&) override {}
    void openFolder(const std::string&) override {}
};

}  // namespace pontix::platform

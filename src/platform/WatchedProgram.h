#pragma once
// What the guardian needs of the copies of the program it watches: whether one has ended and
// how, whether its window still answers, a report of one that hangs, and starting one again.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pontix::platform {

// A running copy of the program, from the moment it took its program folder.
class WatchedProgram {
public:
    virtual ~WatchedProgram() = default;
    virtual std::uint32_t id() const = 0;
    // Its exit code once it has ended; nothing while it runs.
    virtual std::optional<std::uint32_t> ended() = 0;
    // Whether its main window answered a message within a few seconds; false while it has
    // none. May block for those seconds.
    virtual bool answers() = 0;
    // A report of the program as it is now (a memory dump), written beside the crash reports;
    // its name as the log gives it ("Rapporti\...dmp"), nothing when it could not be written.
    virtual std::optional<std::string> writeHangReport() = 0;
    // Ends it now, with this exit code, and waits a little for it to be gone.
    virtual void end(std::uint32_t exitCode) = 0;
};

// The program of one folder, as its guardian sees it.
class ProgramCopies {
public:
    virtual ~ProgramCopies() = default;
    // Starts a copy of the program (an ordinary start, told it is a restart); nothing when it
    // could not be started, with why in failureText().
    virtual std::unique_ptr<WatchedProgram> start() = 0;
    virtual std::string failureText() const = 0;
    // Whether the program's file is there to be started at all.
    virtual bool canStart() = 0;
    // Whether some copy holds the program folder now.
    virtual bool folderHeld() = 0;
};

}  // namespace pontix::platform

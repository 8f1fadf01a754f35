#pragma once
#include <memory>
#include <string>

namespace pontix::platform {

// A program this one started; it goes on by itself whether or not this object lives.
class StartedProgram {
public:
    virtual ~StartedProgram() = default;
    // True while the program has not ended.
    virtual bool running() = 0;
};

class Process {
public:
    virtual ~Process() = default;
    // Starts a program minimized, without focus, and does not wait for it; nothing when it
    // could not be started. `program` is the executable's path; `arguments` may be empty.
    virtual std::unique_ptr<StartedProgram> startMinimized(const std::string& program,
                                                           const std::string& arguments) = 0;
    // Why the last start failed, in the system's words; empty when it did not say.
    virtual std::string failureText() const { return {}; }
};

}  // namespace pontix::platform

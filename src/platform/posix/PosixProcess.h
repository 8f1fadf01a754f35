#pragma once
#include <sys/types.h>

#include <vector>

#include "platform/Process.h"
#include "platform/posix/PosixFiles.h"

namespace pontix::platform::posix {

// Starts the program at its mapped path, never through a search of PATH. A host has no
// minimized windows; the program simply runs beside this one.
class PosixProcess final : public Process {
public:
    explicit PosixProcess(const PosixFiles& paths) : paths_(paths) {}
    ~PosixProcess() override;
    PosixProcess(const PosixProcess&) = delete;
    PosixProcess& operator=(const PosixProcess&) = delete;

    std::unique_ptr<StartedProgram> startMinimized(const std::string& program,
                                                   const std::string& arguments) override;
    std::string failureText() const override { return failure_; }
    // Whether a child started here has not ended yet.
    bool running(pid_t child);

private:
    void reapFinished();

    const PosixFiles& paths_;
    std::vector<pid_t> running_;
    std::string failure_;
};

// Arguments split at blanks; a double-quoted part keeps its blanks.
std::vector<std::string> splitArguments(const std::string& arguments);

}  // namespace pontix::platform::posix

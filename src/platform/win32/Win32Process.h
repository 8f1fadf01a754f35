#pragma once
#include "platform/Process.h"

namespace pontix::platform::win32 {

// The program is named to the system on its own and quoted on the command line, so a path with
// blanks is never searched piece by piece ("C:\Program" before "C:\Program Files\...").
class Win32Process final : public Process {
public:
    std::unique_ptr<StartedProgram> startMinimized(const std::string& program,
                                                   const std::string& arguments) override;
    std::string failureText() const override { return failure_; }

private:
    std::string failure_;
};

}  // namespace pontix::platform::win32

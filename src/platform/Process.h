#pragma once
#include <string>

namespace pontix::platform {

class Process {
public:
    virtual ~Process() = default;
    // Starts a program minimized, without focus, and does not wait for it.
    // `program` is the executable's path; `arguments` may be empty.
    virtual bool startMinimized(const std::string& program, const std::string& arguments) = 0;
};

}  // namespace pontix::platform

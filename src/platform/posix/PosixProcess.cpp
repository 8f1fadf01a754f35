/*
 * Starts programs as child processes and keeps their pids in one list until they are found to have
 * ended. There is no thread or signal handler: finished children are collected at the next start,
 * at a running query or on destruction. The handle given to the caller holds just a pid and asks
 * its owner, so it must not be queried after the owner is gone.
 */
#include "platform/posix/PosixProcess.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

extern char** environ;

namespace pontix::platform::posix {

// Quotes are dropped and only group: a "b c" gives a and b c. An unclosed quote runs to the end of
// the text.
std::vector<std::string> splitArguments(const std::string& arguments) {
    std::vector<std::string> parts;
    std::string current;
    bool quoted = false, inPart = false;
    for (const char c : arguments) {
        if (c == '"') {
            quoted = !quoted;
            // Marks a part even when nothing stands between the quotes, so "" yields an empty
            // argument.
            inPart = true;
        } else if (c == ' ' && !quoted) {
            if (inPart) parts.push_back(current);
            current.clear();
            inPart = false;
        } else {
            current += c;
            inPart = true;
        }
    }
    if (inPart) parts.push_back(current);
    return parts;
}

namespace {

class PosixStartedProgram final : public StartedProgram {
public:
    PosixStartedProgram(PosixProcess& owner, pid_t child) : owner_(owner), child_(child) {}
    bool running() override { return owner_.running(child_); }

private:
    PosixProcess& owner_;
    pid_t child_;
};

}  // namespace

PosixProcess::~PosixProcess() { reapFinished(); }

std::unique_ptr<StartedProgram> PosixProcess::startMinimized(const std::string& program,
                                                             const std::string& arguments) {
    reapFinished();
    failure_.clear();
    if (program.empty()) {
        failure_ = "nessun programma indicato";
        return nullptr;
    }
    const std::string path = paths_.nativePath(program);
    std::vector<std::string> words = splitArguments(arguments);
    words.insert(words.begin(), path);
    std::vector<char*> argv;
    // These pointers lead into the strings of words, which must stay unchanged until the spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (const int error = ::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ); error != 0) {
        failure_ = std::strerror(error);
        return nullptr;
    }
    running_.push_back(child);
    return std::make_unique<PosixStartedProgram>(*this, child);
}

bool PosixProcess::running(pid_t child) {
    reapFinished();
    return std::find(running_.begin(), running_.end(), child) != running_.end();
}

// Children are not waited for, only collected once they have ended.
void PosixProcess::reapFinished() {
    // waitpid gives 0 while the child runs; its pid or -1 drops the entry, since a collected pid
    // may be reused by the system.
    std::erase_if(running_, [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace pontix::platform::posix

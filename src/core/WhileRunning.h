#pragma once
// What a routine holds up while it runs (a flag that keeps it from starting again inside itself,
// a count of the handlers running) goes down again however the routine ends, a throw included:
// a failure must never leave the program believing that something still runs, and waiting for
// it for ever (a close that never comes, a device that never looks again).
namespace pontix::core {

class WhileRunning {
public:
    // `flag` is true for the length of the scope, false after it.
    explicit WhileRunning(bool& flag) noexcept : flag_(&flag) { flag = true; }
    // `count` is one more for the length of the scope.
    explicit WhileRunning(int& count) noexcept : count_(&count) { ++count; }
    ~WhileRunning() {
        if (flag_ != nullptr) *flag_ = false;
        if (count_ != nullptr) --*count_;
    }
    WhileRunning(const WhileRunning&) = delete;
    WhileRunning& operator=(const WhileRunning&) = delete;

private:
    bool* flag_ = nullptr;
    int* count_ = nullptr;
};

}  // namespace pontix::core

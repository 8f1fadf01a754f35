#include "core/Task.h"
#include "support/ProgramLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pontix::core {
namespace {

// A clock whose sleeps may end early, as a system sleep may, and whose count starts anywhere.
class WakingClock final : public platform::Clock {
public:
    WakingClock(std::int64_t start, std::int64_t longestSleep) : now_(start), longest_(longestSleep) {}
    std::int64_t nowHundredths() override { return now_; }
    void waitHundredths(std::int64_t hundredths) override {
        asked.push_back(hundredths);
        now_ += std::min(hundredths, longest_);
    }
    LocalTime localTime() override { return {2026, 12, 31, 23, 59}; }
    std::vector<std::int64_t> asked;

private:
    std::int64_t now_;
    std::int64_t longest_;
};

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): every test's clock outlives the wait it runs
Task<> aspetta(platform::Clock& clock, std::int16_t hundredths) { co_await Attesa(clock, hundredths); }

TEST(Attesa, WaitsUntilTheWholeTimeHasPassed) {
    struct Case {
        std::int16_t hundredths;
        std::int64_t start, longestSleep;
        std::vector<std::int64_t> asked;
    } cases[] = {
        {50, 0, 1000, {50}},
        {50, 0, 20, {50, 30, 10}},                 // woken early: sleeps again for the rest
        {50, 8'639'990, 1000, {50}},               // across midnight: the clock only counts on
        {32767, 1LL << 40, 1'000'000, {32767}},
        {0, 0, 1000, {}},
        {-1, 0, 1000, {}},
        {-32768, 0, 1000, {}},
    };
    for (const Case& c : cases) {
        WakingClock clock(c.start, c.longestSleep);
        testing::runToEnd(clock, aspetta(clock, c.hundredths));
        EXPECT_EQ(clock.asked, c.asked) << c.hundredths;
        EXPECT_GE(clock.nowHundredths() - c.start, std::max<std::int64_t>(c.hundredths, 0));
    }
}

}  // namespace
}  // namespace pontix::core

#include "core/Corsie.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/Doubles.h"
#include "support/FailureHook.h"
#include "support/ProgramLoop.h"

namespace pontix::core {
namespace {

using testing::FakeClock;

// Lanes that note what they do, at what time, driven the way the program's loop drives them:
// the clock jumps to the nearest due time and every lane whose time has come has its turn.
class CorsieTest : public ::testing::Test, public testing::FailureHook {
protected:
    void note(const std::string& what) { events.push_back(std::to_string(clock.now) + " " + what); }

    // A look that waits the given steps, noting each.
    Task<> look(std::string name, std::vector<std::int64_t> steps) {
        note(name + " begins");
        for (std::int64_t step : steps) {
            co_await Attesa(clock, step);
            note(name + " waited " + std::to_string(step));
        }
        note(name + " ends");
    }

    void runUntil(std::int64_t until) { testing::runUntil(scheduler, clock, until); }

    FakeClock clock;
    Corsie scheduler{clock};
    std::vector<std::string> events;
};

TEST_F(CorsieTest, TwoLanesWaitSideBySideAndEachLooksAgainAFullIntervalAfterItsLastLookEnded) {
    int looksA = 0;
    // The name starts as a string: GCC 12 takes "A" + a temporary string for an overlapping copy
    // (-Wrestrict) once it is inlined into the lane's std::function.
    scheduler.aggiungi("A", {[&] { return look(std::string("A") + std::to_string(++looksA), {30, 30}); }}, 50);
    scheduler.aggiungi("B", {[&] { return look("B", {40}); }}, 50);
    runUntil(180);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "50 A1 begins", "50 B begins",      // both due one interval after the start
                          "80 A1 waited 30",                   // A goes on while B still waits
                          "90 B waited 40", "90 B ends",       //
                          "110 A1 waited 30", "110 A1 ends",   //
                          "140 B begins",                      // 50 after B's look ended, not A's
                          "160 A2 begins",                     // 50 after A1 ended
                          "180 B waited 40", "180 B ends",     //
                      }));
}

// A message box inside a lane runs the program's loop, which comes back to the scheduler: the
// other lanes go on, the one showing the box is not entered again.
TEST_F(CorsieTest, ALaneBusyInAModalLoopIsLeftAloneWhileTheOthersGoOn) {
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-capturing-lambda-coroutines): the lane keeps the lambda while its look runs
    const auto modal = [this]() -> Task<> {
        note("box opens");
        for (int turn = 0; turn < 4; ++turn) {
            clock.now += 30;
            scheduler.esegui();  // what the box's own message loop does on each timer message
        }
        note("box closed");
        co_return;
    };
    scheduler.aggiungi("box", {modal}, 50);
    scheduler.aggiungi("B", {[&] { return look("B", {40}); }}, 50);
    clock.now = 50;
    scheduler.esegui();
    EXPECT_EQ(events, (std::vector<std::string>{"50 box opens", "80 B begins", "140 B waited 40", "140 B ends",
                                                "170 box closed"}));
    EXPECT_FALSE(scheduler.inCorso());
}

// Closing: a lane in a wait finishes its look, a lane with a backlog stops at its next turn
// given, and no new look starts.
TEST_F(CorsieTest, StoppedLanesFinishTheLookInHandAndStartNoOther) {
    int jobs = 0;
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-capturing-lambda-coroutines): the lane keeps the lambda while its look runs
    const auto backlog = [&]() -> Task<> {
        for (int job = 1; job <= 5; ++job) {
            ++jobs;
            if (!co_await Cedi(clock)) co_return;
        }
    };
    int looksA = 0;
    scheduler.aggiungi("A", {[&] { return look(std::string("A") + std::to_string(++looksA), {100}); }}, 50);
    scheduler.aggiungi("backlog", {backlog}, 50);
    clock.now = 50;
    scheduler.esegui();
    scheduler.esegui();
    EXPECT_EQ(jobs, 2);
    scheduler.ferma();
    runUntil(1000);
    EXPECT_EQ(jobs, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"50 A1 begins", "150 A1 waited 100", "150 A1 ends"}));
    EXPECT_FALSE(scheduler.inCorso());
    EXPECT_FALSE(scheduler.prossimaScadenza());
}

TEST_F(CorsieTest, AFailedLookIsReportedAndTheLaneLooksAgainLater) {
    int looks = 0;
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-capturing-lambda-coroutines): the lane keeps the lambda while its look runs
    const auto failing = [&]() -> Task<> {
        ++looks;
        co_await Attesa(clock, 10);
        throw std::runtime_error("line gone");
    };
    scheduler.aggiungi("guasto", {failing}, 50);
    failures.expect();
    runUntil(200);
    EXPECT_EQ(looks, 3);  // at 50, 110, 170
    EXPECT_EQ(failures.steps, (std::vector<std::string>{"guasto", "guasto", "guasto"}));
}

// A look that cannot start (no task made, or its maker fails) is reported under the lane's name
// like a look that failed, holds back no other lane, and is tried again an interval later.
TEST_F(CorsieTest, ALookThatCannotStartIsReportedAndTheLaneLooksAgainLater) {
    int tries = 0;
    scheduler.aggiungi("vuota", {[&] {
        ++tries;
        note("vuota");
        return Task<>();
    }}, 50);
    scheduler.aggiungi("guasta", {[&]() -> Task<> {
        note("guasta");
        throw std::runtime_error("no look");
    }}, 50);
    scheduler.aggiungi("B", {[&] { return look("B", {40}); }}, 50);
    failures.expect();
    runUntil(120);
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"50 vuota", "50 guasta", "50 B begins", "90 B waited 40", "90 B ends",
                                                "100 vuota", "100 guasta"}));
    EXPECT_EQ(failures.steps, (std::vector<std::string>{"vuota", "guasta", "vuota", "guasta"}));
    EXPECT_FALSE(scheduler.inCorso());
}

}  // namespace
}  // namespace pontix::core

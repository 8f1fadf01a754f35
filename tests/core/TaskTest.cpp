// What core/Task.h refuses at run time: an empty task, awaited, started or asked for its result,
// throws where that happens; and a step's name outlives the frame that named it.
#include "core/Task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/Doubles.h"
#include "support/FailureHook.h"
#include "support/ProgramLoop.h"

namespace pontix::core {
namespace {

using testing::FakeClock;

class TaskTest : public ::testing::Test, public testing::FailureHook {
protected:
    FakeClock clock;
};

Task<int> uno() { co_return 1; }

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the test's clock outlives the task
Task<> attendeEPoiFallisce(platform::Clock& clock) {
    co_await Attesa(clock, 5);
    throw std::runtime_error("line gone");
}

TEST_F(TaskTest, AwaitingAnEmptyTaskThrowsInTheAwaitingRoutine) {
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-capturing-lambda-coroutines): nothing captured
    const auto empty = []() -> Task<> { co_await Task<>(); };
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-capturing-lambda-coroutines): nothing captured
    const auto movedFrom = []() -> Task<int> {
        Task<int> task = uno();
        Task<int> taken = std::move(task);
        const int first = co_await std::move(taken);
        co_return first + co_await std::move(task);  // NOLINT(bugprone-use-after-move): the point of the test
    };
    EXPECT_THROW(testing::runToEnd(clock, empty()), EmptyTask);
    EXPECT_THROW(testing::runToEnd(clock, movedFrom()), EmptyTask);

    // Behind `absorbTask`, like any failing step: reported under its name, and the caller goes on.
    failures.expect();
    bool wentOn = false;
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-capturing-lambda-coroutines): the task ends before the test's frame
    const auto caller = [&]() -> Task<> {
        co_await absorbTask("passo vuoto", empty());
        wentOn = true;
    };
    testing::runToEnd(clock, caller());
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(failures.steps, std::vector<std::string>{"passo vuoto"});
}

TEST_F(TaskTest, AnEmptyTaskCannotBeStartedNorAskedItsResult) {
    Suspension where;
    Task<int> empty;
    EXPECT_THROW(empty.start(where), EmptyTask);
    EXPECT_FALSE(where.resume);
    EXPECT_THROW(empty.result(), EmptyTask);
    Task<int> task = uno();
    Task<int> taken = std::move(task);
    EXPECT_THROW(task.start(where), EmptyTask);  // NOLINT(bugprone-use-after-move): the point of the test
    EXPECT_EQ(testing::runToEnd(clock, std::move(taken)), 1);
}

// The name of a step that waits is read when it fails, long after the call that named it
// returned: the task keeps its own copy.
TEST_F(TaskTest, AnAbsorbedStepKeepsItsNameAfterItsCaller) {
    failures.expect();
    Task<> step;
    {
        // Longer than a string keeps in itself, so that its text lives on the heap and goes
        // with it.
        std::string label = "TrasferisciFile: consegna del lavoro numero ";
        label += std::to_string(42);
        step = absorbTask(label, attendeEPoiFallisce(clock));
    }
    testing::runToEnd(clock, std::move(step));
    EXPECT_EQ(failures.steps, std::vector<std::string>{"TrasferisciFile: consegna del lavoro numero 42"});
}

}  // namespace
}  // namespace pontix::core

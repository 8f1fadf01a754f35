#pragma once
// The program's loop as the tests and benchmarks drive it, on the clock they give: a task run to
// its end, the loop run up to a time, and one round of every device's look. The product itself
// has only WinMain's loop, which sleeps until the nearest due time or a change and then runs the
// lanes whose time has come; these do the same on the clock they are given.
// Header only, on core and platform alone.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/Task.h"
#include "platform/Clock.h"

namespace pontix::testing {

// Until `due`, however the clock's waits fall short of it. A fake clock moves on at once, and
// records the wait.
inline void sleepUntil(platform::Clock& clock, std::int64_t due) {
    for (std::int64_t now = clock.nowHundredths(); now < due; now = clock.nowHundredths())
        clock.waitHundredths(due - now);
}

// The task to its end on this thread, sleeping on the clock through its waits: its result, or
// the failure that ended it, thrown.
template <typename T>
T runToEnd(platform::Clock& clock, core::Task<T> task) {
    core::Suspension where;
    where.due = clock.nowHundredths();
    task.start(where);
    while (!task.done()) {
        sleepUntil(clock, where.due);
        std::exchange(where.resume, {}).resume();
    }
    return task.result();
}

// The loop up to `until` as the program runs it, on a clock the test sets (`now`): a round of
// turns at once (for what the watches saw), then one at each due time in turn, the clock set to
// it without a wait, then one at `until`. `afterEachTurn` is the world outside (Gestaro, a
// driver). The times it woke for a due time, in order.
template <typename Lanes, typename SettableClock>
std::vector<std::int64_t> runUntil(Lanes& lanes, SettableClock& clock, std::int64_t until,
                                   const std::function<void()>& afterEachTurn = {}) {
    std::vector<std::int64_t> woke;
    const auto turn = [&] {
        lanes.esegui();
        if (afterEachTurn) afterEachTurn();
    };
    turn();
    while (const std::optional<std::int64_t> due = lanes.prossimaScadenza()) {
        if (*due > until) break;
        if (*due > clock.now) clock.now = *due;
        woke.push_back(clock.now);
        turn();
    }
    if (clock.now < until) clock.now = until;
    turn();
    return woke;
}

// A round of the devices' looks on the program's loop, sleeping on the clock (a fake clock's
// `onWait` runs at each wait): from the first lane due, every lane due within one `interval` has
// its look, and the loop goes on until no look is in flight. A lane looks again only a full
// interval after its look ended, so a lane whose look does not wait looks once; meanwhile, as in
// the program, a lane due again while another's look waits looks again. The round is measured
// on `lanes`, the program's turns are `program`'s: what else it runs on its loop (the metrics
// file, the event log) has its turns as they fall due, and no say in the round.
template <typename Program, typename Lanes>
void runRound(Program& program, const Lanes& lanes, platform::Clock& clock, std::int64_t interval) {
    const std::optional<std::int64_t> first = lanes.prossimaScadenza();
    if (!first) return;
    const std::int64_t end = std::max(*first, clock.nowHundredths()) + interval;
    while (const std::optional<std::int64_t> due = lanes.prossimaScadenza()) {
        if (*due >= end && !lanes.inCorso()) break;
        sleepUntil(clock, *due);
        program.esegui();
    }
}
template <typename Lanes>
void runRound(Lanes& lanes, platform::Clock& clock, std::int64_t interval) {
    runRound(lanes, lanes, clock, interval);
}

}  // namespace pontix::testing

// Lanes woken by the watches of the places they look at, on the fake clock: the program's loop
// takes in the changes, each lane whose time has come (or that a change woke) has its turn.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/Osservatorio.h"
#include "core/Scheduler.h"
#include "support/Doubles.h"
#include "support/FailureHook.h"
#include "support/FakeFolderWatch.h"

namespace pontix::core {
namespace {

using testing::FakeClock;
using testing::FakeFolderWatch;

constexpr std::int64_t kInterval = 50;
constexpr std::int64_t kLong = 360000;  // the tests' stretched fallback: an hour

class WakeTest : public ::testing::Test, public testing::FailureHook {
protected:
    void note(const std::string& what) { events.push_back(std::to_string(clock.now) + " " + what); }

    Task<> look(std::string name, std::vector<std::int64_t> steps) {
        note(name + " begins");
        for (std::int64_t step : steps) co_await Attesa(clock, step);
        note(name + " ends");
    }

    // A lane "name" looking at `dove`, with the stretched fallback unless told otherwise.
    void lane(const std::string& name, std::vector<Osservata> dove, std::vector<std::int64_t> steps = {},
              std::int64_t ricaduta = kLong) {
        scheduler.aggiungiCorsia(
            name, [this, name, steps] { return look(name, steps); }, kInterval,
            {[dove] { return dove; }, [this, name] { return left.count(name) > 0; }, ricaduta});
    }

    // The loop as the program runs it: to the nearest due time or the next thing the test does.
    void runUntil(std::int64_t until) {
        scheduler.esegui();
        while (const auto due = scheduler.prossimaScadenza()) {
            if (*due > until) break;
            if (*due > clock.now) clock.now = *due;
            scheduler.esegui();
        }
        clock.now = until;
        scheduler.esegui();
    }

    FakeClock clock;
    FakeFolderWatch watch;
    Osservatorio osservatorio{&watch};
    Scheduler scheduler{clock, &osservatorio};
    std::set<std::string> left;  // lanes whose last look left something to do
    std::vector<std::string> events;
};

const Osservata kOutbox{"C:\\P\\Gestaro", ""};
const Osservata kIni{"C:\\P", "_Pontix.ini"};
const Osservata kDisplay{"C:\\D", "Display.txt"};

TEST_F(WakeTest, AChangeWakesEachLaneThatLooksThereAtOnceInTheLanesOrderAndNoOther) {
    watch.existing = {"C:\\P\\Gestaro", "C:\\P", "C:\\D"};
    lane("Display", {kDisplay});
    lane("Misuratore", {kOutbox, kIni});
    lane("Preconto", {{"C:\\P\\CortGestaro", ""}, kIni});
    scheduler.rifaiOsservazioni();
    EXPECT_EQ(watch.watched, (std::vector<std::string>{"C:\\D", "C:\\P\\Gestaro", "C:\\P"}))
        << "one watch a folder, shared by the lanes that look there; a missing folder is not watched";

    clock.now = 10;
    watch.appears("C:\\P", "_pontix.INI");  // the names match whatever their case
    runUntil(20);
    clock.now = 30;
    watch.appears("C:\\D", "Display.txt");
    watch.appears("C:\\P", "Pontix.log");  // not what any lane looks at
    runUntil(40);
    EXPECT_EQ(events, (std::vector<std::string>{"10 Misuratore begins", "10 Misuratore ends", "10 Preconto begins",
                                                "10 Preconto ends", "30 Display begins", "30 Display ends"}));
}

TEST_F(WakeTest, ABurstOfChangesBeforeTheLaneHasItsTurnMakesOneLook) {
    watch.existing = {"C:\\P\\Gestaro"};
    lane("Misuratore", {kOutbox});
    scheduler.rifaiOsservazioni();
    clock.now = 10;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) watch.appears("C:\\P\\Gestaro", name);
    watch.overflows("C:\\P\\Gestaro");
    runUntil(kLong / 2);
    EXPECT_EQ(events, (std::vector<std::string>{"10 Misuratore begins", "10 Misuratore ends"}));
}

TEST_F(WakeTest, AChangeDuringALookMakesTheNextLookDueAsSoonAsItEndsAndDoesNotDisturbIt) {
    watch.existing = {"C:\\P\\Gestaro"};
    lane("Misuratore", {kOutbox}, {30});
    scheduler.rifaiOsservazioni();
    clock.now = 10;
    watch.appears("C:\\P\\Gestaro", "a.txt");
    runUntil(20);  // the look waits until 40
    watch.appears("C:\\P\\Gestaro", "b.txt");
    watch.appears("C:\\P\\Gestaro", "c.txt");
    runUntil(kLong / 2);
    EXPECT_EQ(events, (std::vector<std::string>{"10 Misuratore begins", "40 Misuratore ends", "40 Misuratore begins",
                                                "70 Misuratore ends"}));
}

TEST_F(WakeTest, WithoutNotificationsEveryLaneLooksOnItsIntervalAndAFolderThatAppearsIsWatchedFromItsNextLook) {
    lane("Misuratore", {kOutbox});
    scheduler.rifaiOsservazioni();
    runUntil(120);
    EXPECT_EQ(events, (std::vector<std::string>{"50 Misuratore begins", "50 Misuratore ends", "100 Misuratore begins",
                                                "100 Misuratore ends"}))
        << "the folder cannot be watched: the stretched fallback does not apply";
    watch.existing = {"C:\\P\\Gestaro"};
    runUntil(kLong / 2);
    EXPECT_TRUE(watch.watching("C:\\P\\Gestaro"));
    EXPECT_EQ(events.size(), 6u) << "watched from the look at 150, which is then the last for a long while";
    events.clear();
    clock.now = kLong;
    watch.ends("C:\\P\\Gestaro");
    watch.existing.clear();
    runUntil(kLong + 120);
    EXPECT_EQ(events, (std::vector<std::string>{std::to_string(kLong) + " Misuratore begins",
                                                std::to_string(kLong) + " Misuratore ends",
                                                std::to_string(kLong + 50) + " Misuratore begins",
                                                std::to_string(kLong + 50) + " Misuratore ends",
                                                std::to_string(kLong + 100) + " Misuratore begins",
                                                std::to_string(kLong + 100) + " Misuratore ends"}))
        << "a watch that ended wakes the lane once, which then looks on its interval";
}

TEST_F(WakeTest, ALaneThatLeftSomethingToDoKeepsTheIntervalsPaceWhateverChanges) {
    watch.existing = {"C:\\D"};
    lane("Display", {kDisplay});
    scheduler.rifaiOsservazioni();
    left = {"Display"};  // its text went back where Gestaro put it: a change it made itself
    clock.now = 10;
    watch.appears("C:\\D", "Display.txt");
    runUntil(20);
    watch.appears("C:\\D", "Display.txt");
    runUntil(70);
    left.clear();  // the look at 110 finds it all done
    runUntil(120);
    clock.now = 130;
    watch.appears("C:\\D", "Display.txt");
    runUntil(140);
    EXPECT_EQ(events, (std::vector<std::string>{"10 Display begins", "10 Display ends", "60 Display begins",
                                                "60 Display ends", "110 Display begins", "110 Display ends",
                                                "130 Display begins", "130 Display ends"}));
}

TEST_F(WakeTest, AnIdleLaneWhosePlacesStaySilentPassesOverItsLooksForAWhileThenLooksInFull) {
    watch.existing = {"C:\\P\\Gestaro", "C:\\P"};
    lane("Misuratore", {kOutbox, kIni}, {}, kInterval);
    scheduler.rifaiOsservazioni();
    runUntil(120);
    EXPECT_EQ(scheduler.prossimaScadenza(), 50 + kFiduciaCentesimi) << "the loop sleeps until the silence runs out";
    runUntil(kFiduciaCentesimi + 200);
    EXPECT_EQ(events, (std::vector<std::string>{"50 Misuratore begins", "50 Misuratore ends",
                                                std::to_string(50 + kFiduciaCentesimi) + " Misuratore begins",
                                                std::to_string(50 + kFiduciaCentesimi) + " Misuratore ends"}));
    events.clear();
    // A place that stops being watched leaves the lane to its interval.
    watch.ends("C:\\P");
    watch.existing.erase("C:\\P");
    const std::int64_t from = clock.now;
    runUntil(from + 120);
    EXPECT_EQ(events.size(), 6u) << "woken by the end of the watch, then two looks on the interval";
}

TEST_F(WakeTest, ASaveWatchesTheNewPlacesAndLetsGoOfTheOnesNoLaneLooksAtAnyMore) {
    watch.existing = {"C:\\D", "C:\\E"};
    Osservata display = kDisplay;
    scheduler.aggiungiCorsia(
        "Display", [this] { return look("Display", {}); }, kInterval, {[&display] { return std::vector{display}; }, {}, kLong});
    scheduler.rifaiOsservazioni();
    display = {"C:\\E", "Testo.txt"};
    scheduler.rifaiOsservazioni();
    EXPECT_EQ(watch.watched, std::vector<std::string>{"C:\\E"});
    clock.now = 10;
    watch.appears("C:\\E", "Display.txt");
    runUntil(20);
    EXPECT_TRUE(events.empty());
    watch.appears("C:\\E", "Testo.txt");
    runUntil(30);
    EXPECT_EQ(events, (std::vector<std::string>{"20 Display begins", "20 Display ends"}));
}

}  // namespace
}  // namespace pontix::core

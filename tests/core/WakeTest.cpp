// Lanes woken by the watches of the places they look at, on the fake clock: the program's loop
// takes in the changes, each lane whose time has come (or that a change woke) has its turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/Corsie.h"
#include "core/Osservatorio.h"
#include "support/Doubles.h"
#include "support/FailureHook.h"
#include "support/FakeFolderWatch.h"
#include "support/ProgramLoop.h"

namespace pontix::core {
namespace {

using testing::FakeClock;
using testing::FakeFolderWatch;

// The clock counts hundredths of a second, so this is half a second.
constexpr std::int64_t kInterval = 50;
constexpr std::int64_t kLong = 360000;  // the tests' stretched fallback: an hour

class WakeTest : public ::testing::Test, public testing::FailureHook {
protected:
    void note(const std::string& what) { events.push_back(std::to_string(clock.now) + " " + what); }

    // The parameters are taken by value because a coroutine keeps them in its frame across waits,
    // when the caller's arguments may be gone. Without steps the look begins and ends within one
    // turn, at one clock time.
    Task<> look(std::string name, std::vector<std::int64_t> steps) {
        note(name + " begins");
        for (std::int64_t step : steps) co_await Attesa(clock, step);
        note(name + " ends");
    }

    // A lane "name" looking at `dove`, with the stretched fallback unless told otherwise.
    void lane(const std::string& name, std::vector<Osservata> dove, std::vector<std::int64_t> steps = {},
              std::int64_t ricaduta = kLong) {
        scheduler.aggiungi(name,
                           {[this, name, steps] { return look(name, steps); }, [dove] { return dove; },
                            [this, name] { return left.count(name) > 0; }},
                           kInterval, ricaduta);
    }

    // The loop as the program runs it: to the nearest due time or the next thing the test does.
    void runUntil(std::int64_t until) {
        const std::vector<std::int64_t> woke = testing::runUntil(scheduler, clock, until);
        wakes.insert(wakes.end(), woke.begin(), woke.end());
    }

    FakeClock clock;
    FakeFolderWatch watch;
    Osservatorio osservatorio{&watch};
    Corsie scheduler{clock, &osservatorio};
    std::set<std::string> left;  // lanes whose last look left something to do
    std::vector<std::string> events;
    std::vector<std::int64_t> wakes;  // when the loop woke for a lane's due time
};

// Each place is a folder and a file name. A change under any name in kOutbox's folder wakes its
// lane, while the other two react only to the file they name.
const Osservata kOutbox{"C:\\P\\Gestaro", ""};
const Osservata kIni{"C:\\P", "_Pontix.ini"};
const Osservata kDisplay{"C:\\D", "Display.txt"};

// C:\P\CortGestaro is left out of the existing folders, so Preconto is woken only through the ini
// file, whose folder it shares with Misuratore. The run stops at 40, before the first interval of
// 50 is over: every look noted must come from a change.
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

// A change only marks the lane as due, so four reports before its turn amount to one mark. The
// overflow names a folder but no file and still has to count as a change. Running on to half of
// the long fallback shows that no second look was queued.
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

// The look begun at 10 ends at 40 as planned. The two changes at 20 are kept until then and give a
// single further look, from 40 to 70, without the usual interval between them. If they were
// dropped, files arriving during a look would wait for the fallback.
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

// With nothing watched the looks come at 50 and 100 in spite of the long fallback. The folder
// appears at 120, but the watch is set up only with the look at 150, whose two notes bring the
// count to 6.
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
    // The fallback would come at 150 + 360000, so a look at 360000 can only be due to the end of
    // the watch. The folder is removed as well; otherwise the lane's next look would watch it
    // again and the interval would not return.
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

// A watched folder deleted is told at once: its lane looks at once and is no longer trusted to be
// silent; once the folder is made again the lane looks at once again, watches it from that look,
// and then trusts its silence as before.
TEST_F(WakeTest, AFolderDeletedAndMadeAgainWakesItsLaneAtOnceBothTimes) {
    watch.existing = {"C:\\P\\Gestaro"};
    lane("Misuratore", {kOutbox});
    scheduler.rifaiOsservazioni();
    runUntil(100);
    events.clear();
    clock.now = 200;
    watch.ends("C:\\P\\Gestaro");
    watch.existing.clear();
    runUntil(230);
    clock.now = 230;
    watch.madeAgain("C:\\P\\Gestaro");
    runUntil(kLong / 2);
    EXPECT_EQ(events, (std::vector<std::string>{"200 Misuratore begins", "200 Misuratore ends", "230 Misuratore begins",
                                                "230 Misuratore ends"}));
    EXPECT_TRUE(watch.watching("C:\\P\\Gestaro"));
}

// A lane that leaves work behind may have changed its own folder. If that change woke it, it would
// look again at once, over and over; so while work is left the change at 20 is held back and the
// looks keep to 60 and 110.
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
    // Clearing the set does not bring the next look forward: it is still due 50 after the one at
    // 60. Only once the look at 110 ends with nothing left does a change, here at 130, wake the
    // lane at once again.
    left.clear();  // the look at 110 finds it all done
    runUntil(120);
    clock.now = 130;
    watch.appears("C:\\D", "Display.txt");
    runUntil(140);
    EXPECT_EQ(events, (std::vector<std::string>{"10 Display begins", "10 Display ends", "60 Display begins",
                                                "60 Display ends", "110 Display begins", "110 Display ends",
                                                "130 Display begins", "130 Display ends"}));
}

// Here the fallback equals the interval, so it is the silence of the watched places that saves
// looks. The beats are the multiples of kFiduciaCentesimi. After the look at 50 the silence may
// last until 50 + kFiduciaCentesimi, and the last beat within that limit is kFiduciaCentesimi
// itself.
TEST_F(WakeTest, AnIdleLaneWhosePlacesStaySilentPassesOverItsLooksForAWhileThenLooksInFull) {
    watch.existing = {"C:\\P\\Gestaro", "C:\\P"};
    lane("Misuratore", {kOutbox, kIni}, {}, kInterval);
    scheduler.rifaiOsservazioni();
    runUntil(120);
    EXPECT_EQ(scheduler.prossimaScadenza(), kFiduciaCentesimi)
        << "the loop sleeps until the silence runs out, on the beat before 50 + the silence's length";
    runUntil(kFiduciaCentesimi + 200);
    EXPECT_EQ(events, (std::vector<std::string>{"50 Misuratore begins", "50 Misuratore ends",
                                                std::to_string(kFiduciaCentesimi) + " Misuratore begins",
                                                std::to_string(kFiduciaCentesimi) + " Misuratore ends"}));
    EXPECT_EQ(wakes, (std::vector<std::int64_t>{50, kFiduciaCentesimi})) << "no wake-up for a look passed over";
    events.clear();
    // A place that stops being watched leaves the lane to its interval.
    watch.ends("C:\\P");
    watch.existing.erase("C:\\P");
    // The other folder is still watched, but one unwatched place is enough to bring the interval
    // back, since a change there would go unnoticed. The looks fall at from, from + 50 and from +
    // 100, two notes each.
    const std::int64_t from = clock.now;
    runUntil(from + 120);
    EXPECT_EQ(events.size(), 6u) << "woken by the end of the watch, then two looks on the interval";
}

// Lanes that last looked at different moments look in full together, none of them later than the
// silence's length after its own last look, and the loop wakes only for those looks.
TEST_F(WakeTest, IdleLanesLookInFullTogetherOnOneBeatNoneLaterThanItsSilenceAllows) {
    // Three lanes with separate places, so that a change can move one lane's last look without
    // touching the others'.
    watch.existing = {"C:\\P\\Gestaro", "C:\\P", "C:\\D", "C:\\E"};
    lane("Display", {kDisplay}, {}, kInterval);
    lane("Misuratore", {kOutbox, kIni}, {}, kInterval);
    lane("Ricevute", {{"C:\\E", "Ricevuta.txt"}}, {}, kInterval);
    scheduler.rifaiOsservazioni();
    runUntil(100);
    // After its look at 330 Display could stay silent until 330 + kFiduciaCentesimi, yet it joins
    // the others on the beat at kFiduciaCentesimi, which is the last one before its limit.
    clock.now = 330;
    watch.appears("C:\\D", "Display.txt");
    runUntil(400);
    // The beat comes only 20 after this look, less than an interval, so Ricevute does not join it.
    // It could not wait for the following beat either, which lies 20 beyond its limit. It
    // therefore looks 50 after this look, at kFiduciaCentesimi + 30, and from there the beat at
    // twice the length is within reach.
    const std::int64_t lateLook = kFiduciaCentesimi - 20;  // just before the beat
    clock.now = lateLook;
    watch.appears("C:\\E", "Ricevuta.txt");
    runUntil(3 * kFiduciaCentesimi + 100);
    // These looks have no steps, so both notes of a look carry the same time.
    const auto at = [](std::int64_t t, const char* name) {
        return std::vector<std::string>{std::to_string(t) + " " + name + " begins", std::to_string(t) + " " + name + " ends"};
    };
    std::vector<std::string> expected;
    for (const auto& look : {at(50, "Display"), at(50, "Misuratore"), at(50, "Ricevute"), at(330, "Display"),
                             at(lateLook, "Ricevute"), at(kFiduciaCentesimi, "Display"),
                             at(kFiduciaCentesimi, "Misuratore"),
                             // an interval after its look, which was too near the beat to wait for the next
                             at(lateLook + kInterval, "Ricevute"), at(2 * kFiduciaCentesimi, "Display"),
                             at(2 * kFiduciaCentesimi, "Misuratore"), at(2 * kFiduciaCentesimi, "Ricevute"),
                             at(3 * kFiduciaCentesimi, "Display"), at(3 * kFiduciaCentesimi, "Misuratore"),
                             at(3 * kFiduciaCentesimi, "Ricevute")})
        expected.insert(expected.end(), look.begin(), look.end());
    EXPECT_EQ(events, expected);
    // The looks at 330 and at lateLook are absent because runUntil's first turn served them as
    // changes, not as due times.
    EXPECT_EQ(wakes, (std::vector<std::int64_t>{50, kFiduciaCentesimi, lateLook + kInterval, 2 * kFiduciaCentesimi,
                                                3 * kFiduciaCentesimi}))
        << "besides the changes, the loop wakes only for the looks";
}

// A device switched off looks nowhere, and its look does nothing until a save gives it its
// places: it passes over its looks like a silent one. A place without a folder cannot be watched.
TEST_F(WakeTest, ALaneThatLooksNowherePassesOverItsLooksAndOneWithAPlaceWithoutAFolderKeepsItsInterval) {
    watch.existing = {"C:\\D"};
    std::vector<Osservata> display;  // off
    scheduler.aggiungi("Display", {[this] { return look("Display", {}); }, [&display] { return display; }}, kInterval,
                       kInterval);
    lane("Ricevute", {{"", "Ricevuta.txt"}}, {}, kInterval);
    scheduler.rifaiOsservazioni();
    runUntil(kFiduciaCentesimi + 20);
    EXPECT_EQ(std::count(events.begin(), events.end(), std::to_string(kFiduciaCentesimi) + " Display begins"), 1);
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.find("Display begins") != std::string::npos; }), 2)
        << "at 50, then on the beat";
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.find("Ricevute begins") != std::string::npos; }),
              kFiduciaCentesimi / kInterval)
        << "every interval";
    EXPECT_TRUE(watch.watched.empty());
    events.clear();
    display = {kDisplay};  // switched on by a save
    clock.now = kFiduciaCentesimi + 30;
    scheduler.rifaiOsservazioni();
    runUntil(kFiduciaCentesimi + 30 + kInterval);
    EXPECT_EQ(std::count(events.begin(), events.end(), std::to_string(kFiduciaCentesimi + 30 + kInterval) + " Display begins"), 1)
        << "a full look as after a look ending at the save";
}

TEST_F(WakeTest, AWaitForAChangeEndsAtTheFirstChangeWhereItsLaneLooksAndAPlainWaitRunsItsTime) {
    watch.existing = {"C:\\P\\Gestaro", "C:\\D"};
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-capturing-lambda-coroutines): the lane keeps the lambda while its look runs
    const auto waitsForAChange = [this]() -> Task<> {
        note("Misuratore begins");
        co_await AttesaOCambio(clock, 100);
        note("Misuratore woke");
        co_await Attesa(clock, 100);
        note("Misuratore ends");
    };
    scheduler.aggiungi("Misuratore", {waitsForAChange, [] { return std::vector<Osservata>{kOutbox}; }}, kInterval, kLong);
    lane("Display", {kDisplay});
    scheduler.rifaiOsservazioni();
    clock.now = 10;
    watch.appears("C:\\P\\Gestaro", "a.txt");
    runUntil(30);
    watch.appears("C:\\D", "Display.txt");  // another lane's place
    runUntil(40);
    watch.appears("C:\\P\\Gestaro", "b.txt");
    runUntil(60);
    watch.appears("C:\\P\\Gestaro", "c.txt");
    runUntil(150);
    EXPECT_EQ(events, (std::vector<std::string>{"10 Misuratore begins", "30 Display begins", "30 Display ends",
                                                "40 Misuratore woke", "140 Misuratore ends", "140 Misuratore begins"}));
    events.clear();
    runUntil(260);
    EXPECT_EQ(events, (std::vector<std::string>{"240 Misuratore woke"})) << "no change: the wait runs its time";
}

TEST_F(WakeTest, ASaveWatchesTheNewPlacesAndLetsGoOfTheOnesNoLaneLooksAtAnyMore) {
    watch.existing = {"C:\\D", "C:\\E"};
    Osservata display = kDisplay;
    scheduler.aggiungi("Display",
                       {[this] { return look("Display", {}); }, [&display] { return std::vector{display}; }},
                       kInterval, kLong);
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

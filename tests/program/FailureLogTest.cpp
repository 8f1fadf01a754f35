#include "program/FailureLog.h"

#include <gtest/gtest.h>

#include "support/World.h"

namespace pontix::program {
namespace {

// Absorbed failures reach Pontix.log with their step; one that repeats at every tick is written
// once a minute.
TEST(FailureLogTest, WritesEachStepOnceAMinute) {
    testing::World w;
    LogProgramma file(w.context);
    FailureLog log(w.context, file);
    {
        const core::ScopedFailureSink installed(log);
        core::absorb("giroDisplay", [] { throw std::runtime_error("porta assente"); });
        w.clock.now += kSameStepLogHundredths - 1;
        core::absorb("giroDisplay", [] { throw std::runtime_error("porta assente"); });
        core::absorb("giroRicevute", [] { throw 42; });
        w.clock.now += 1;
        core::absorb("giroDisplay", [] { throw std::runtime_error("porta assente"); });
    }
    EXPECT_EQ(w.folder.read("Pontix.log"),
              "18/12/2026 09:05:07 - Errore in giroDisplay: porta assente\r\n"
              "18/12/2026 09:05:07 - Errore in giroRicevute: unknown failure\r\n"
              "18/12/2026 09:05:07 - Errore in giroDisplay: porta assente\r\n");
}

class LogProgrammaTest : public ::testing::Test {
protected:
    testing::World w;
    LogProgramma log{w.context};
};

// At its limit the file becomes the one older file, whole, and the line starts a new one: the
// log never exceeds its limit and the newest lines are never the ones lost.
TEST_F(LogProgrammaTest, RotatesAtItsLimitKeepingOneOlderFile) {
    w.folder.write("Pontix.log.1", "the oldest lines\r\n");
    const std::string nearlyFull(kLogMassimoByte - 10, 'x');
    w.folder.write("Pontix.log", nearlyFull);
    ASSERT_TRUE(log.scrivi("Misuratore fiscale - a.txt - confermato dal driver"));
    EXPECT_EQ(w.folder.read("Pontix.log.1"), nearlyFull);
    EXPECT_EQ(w.folder.read("Pontix.log"), "18/12/2026 09:05:07 - Misuratore fiscale - a.txt - confermato dal driver\r\n");
    ASSERT_TRUE(log.scrivi("second"));
    EXPECT_EQ(w.folder.read("Pontix.log.1"), nearlyFull);
    EXPECT_EQ(w.folder.read("Pontix.log"),
              "18/12/2026 09:05:07 - Misuratore fiscale - a.txt - confermato dal driver\r\n"
              "18/12/2026 09:05:07 - second\r\n");
}

TEST_F(LogProgrammaTest, ManyLinesNeverPassTheLimitAndEveryLineIsWhole) {
    const std::string text(1000, 'y');
    for (int i = 0; i < 2200; ++i) ASSERT_TRUE(log.scrivi(text));
    for (const char* name : {"Pontix.log", "Pontix.log.1"}) {
        const std::string bytes = w.folder.read(name);
        EXPECT_LE(bytes.size(), kLogMassimoByte) << name;
        EXPECT_EQ(bytes.size() % (text.size() + 24), 0u) << name;
    }
}

// A line break inside a text would split its line in two.
TEST_F(LogProgrammaTest, ALineBreakInsideATextStaysOnItsLine) {
    ASSERT_TRUE(log.scrivi("uno\r\ndue\nt"));
    EXPECT_EQ(w.folder.read("Pontix.log"), "18/12/2026 09:05:07 - uno  due t\r\n");
}

}  // namespace
}  // namespace pontix::program

#include "program/FailureLog.h"

#include <gtest/gtest.h>

#include "support/World.h"

namespace pontix::program {
namespace {

// Absorbed failures reach Pontix.log with their step; one that repeats at every tick is written
// once a minute, and the file stops growing at its limit.
TEST(FailureLogTest, WritesEachStepOnceAMinuteUpToItsLimit) {
    testing::World w;
    FailureLog log(w.context);
    {
        const core::ScopedFailureSink installed(log);
        core::absorb("passoDisplay", [] { throw std::runtime_error("porta assente"); });
        w.clock.now += kLogStessoPassoCentesimi - 1;
        core::absorb("passoDisplay", [] { throw std::runtime_error("porta assente"); });
        core::absorb("passoRicevute", [] { throw 42; });
        w.clock.now += 1;
        core::absorb("passoDisplay", [] { throw std::runtime_error("porta assente"); });
    }
    EXPECT_EQ(w.folder.read("Pontix.log"),
              "18/12/2026 09:05 - Errore in passoDisplay: porta assente\r\n"
              "18/12/2026 09:05 - Errore in passoRicevute: unknown failure\r\n"
              "18/12/2026 09:05 - Errore in passoDisplay: porta assente\r\n");

    w.folder.write("Pontix.log", std::string(kLogMassimoByte - 10, 'x'));
    FailureLog full(w.context);
    const core::ScopedFailureSink installed(full);
    core::absorb("passoMisuratore", [] { throw std::runtime_error("non scritto"); });
    EXPECT_EQ(w.folder.read("Pontix.log").size(), kLogMassimoByte - 10);
}

}  // namespace
}  // namespace pontix::program

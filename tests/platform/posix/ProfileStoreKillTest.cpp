// A write killed at any moment leaves the old file or the new one, never a truncated one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/ProfileStore.h"
#include "support/TestFolder.h"

namespace pontix::core {
namespace {

// Each of these keys is read back after every kill, so content lost anywhere in the section shows
// up, not just at its end.
constexpr int kKeys = 200;

// Length and letter both follow the round: round 0 gives 500 times 'a', round 27 gives 527 times
// 'b', and the length starts over after 799.
std::string filler(int round) { return std::string(500 + round % 300, static_cast<char>('a' + round % 26)); }

// Runs only in the forked child. A tick follows each finished ScriviIni, so the parent can count
// completed writes.
[[noreturn]] void writeForever(ProfileStore& store, const std::string& ini, int progress) {
    for (int round = 0;; ++round) {
        store.ScriviIni("VARIE", "key" + std::to_string(round % kKeys), filler(round), ini);
        const char tick = 1;
        // _exit skips destructors, so the child does not run the clean-up of objects it shares
        // with the parent by copy.
        if (::write(progress, &tick, 1) != 1) ::_exit(1);
    }
}

TEST(ProfileStoreKill, AKilledWriterLeavesAWholeFile) {
    testing::TestFolder folder;
    platform::FixedLocale locale{platform::kItalianNumbers};
    ProfileStore store{folder.files(), locale};
    const std::string ini = folder / "_Pontix.ini";
    // Every key gets a value before the first kill, so an empty read later means lost content.
    for (int i = 0; i < kKeys; ++i) store.ScriviIni("VARIE", "key" + std::to_string(i), "start", ini);

    for (int attempt = 0; attempt < 25; ++attempt) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            writeForever(store, ini, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        // Let the child finish a varying number of writes, then kill it inside the next one.
        char ticks[64];
        std::size_t seen = 0;
        // Attempt 0 waits for 1 tick, attempt 6 for 7, attempt 7 for 1 again; a single read may
        // collect several ticks.
        while (seen < static_cast<std::size_t>(1 + attempt % 7)) {
            const ssize_t n = ::read(pipeEnds[0], ticks, sizeof ticks);
            ASSERT_GT(n, 0);
            seen += static_cast<std::size_t>(n);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(pipeEnds[0]);

        const std::string bytes = folder.read("_Pontix.ini");
        ASSERT_TRUE(bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n") << attempt;
        for (int i = 0; i < kKeys; ++i)
            ASSERT_NE(store.LeggiIni("VARIE", "key" + std::to_string(i), "", ini), "") << attempt << " key" << i;
    }
}

}  // namespace
}  // namespace pontix::core

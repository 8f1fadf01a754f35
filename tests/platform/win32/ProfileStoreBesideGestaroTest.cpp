// Our profile store on a file that another program rewrites at the same moment through the
// platform's profile functions, as Gestaro writes its hand-shake flags: those functions empty the
// file and then write it again, so for an instant it is there and empty. A read in that instant
// must not stand for the file: a flag read as missing lets a held device go, and a write built
// from it keeps only its own key.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "core/ProfileStore.h"
#include "platform/Locale.h"
#include "support/TestFolder.h"

namespace pontix::core {
namespace {

std::string settingsWithKeys(int count) {
    std::string text = "[VARIE]\r\nMF_Vuoto=-1\r\n";
    for (int i = 0; i < count; ++i)
        text += "Chiave_" + std::to_string(i) + "=valore " + std::to_string(i) + "\r\n";
    return text;
}

// The other program: the flag written over and over through the profile functions.
class FlagWriter {
public:
    FlagWriter(std::string file, int writes)
        : thread_([this, file = std::move(file), writes] {
              for (int i = 0; i < writes; ++i)
                  ::WritePrivateProfileStringA("VARIE", "MF_Vuoto", i % 2 == 0 ? "0" : "-1", file.c_str());
              done_ = true;
          }) {}
    ~FlagWriter() { thread_.join(); }
    FlagWriter(const FlagWriter&) = delete;
    FlagWriter& operator=(const FlagWriter&) = delete;
    bool done() const { return done_; }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

TEST(ProfileStoreBesideGestaro, NeitherReadsNorWritesTheInstantTheOtherProgramHasEmptiedTheFile) {
    constexpr int kKeys = 30;
    testing::TestFolder folder;
    folder.write("_Pontix.ini", settingsWithKeys(kKeys));
    const std::string ini = folder / "_Pontix.ini";
    platform::FixedLocale locale(platform::kItalianNumbers);
    ProfileStore store(folder.files(), locale);

    int readsMissed = 0;
    int round = 0;
    {
        const FlagWriter gestaro(ini, 1500);
        while (!gestaro.done()) {
            ++round;
            const std::string key = "Chiave_" + std::to_string(round % kKeys);
            if (store.LeggiIni("VARIE", key, "mancante", ini) != "valore " + std::to_string(round % kKeys))
                ++readsMissed;
            // A write that meets the other program's open file fails, and is made again by its
            // caller; what matters is that none keeps only its own key.
            if (round % 4 == 0) store.ScriviIni("VARIE", "Cort_Vuoto", round % 8 == 0 ? "0" : "-1", ini);
        }
    }
    EXPECT_EQ(readsMissed, 0) << "of " << round << " reads";
    for (int i = 0; i < kKeys; ++i)
        EXPECT_EQ(store.LeggiIni("VARIE", "Chiave_" + std::to_string(i), "mancante", ini), "valore " + std::to_string(i));
    EXPECT_NE(store.LeggiIni("VARIE", "MF_Vuoto", "mancante", ini), "mancante");
}

}  // namespace
}  // namespace pontix::core

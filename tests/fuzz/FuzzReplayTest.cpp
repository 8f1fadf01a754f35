// Every kept input of every fuzz target, run through its entry: the seed corpus and each input
// that ever failed. A failure names the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR, LF and control bytes as they were stored, so the target sees the exact
// input that was kept.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public ::testing::TestWithParam<pontix::fuzz::Target> {};

TEST_P(FuzzReplay, KeptInputsHold) {
    const pontix::fuzz::Target target = GetParam();
    std::size_t replayed = 0;
    for (const char* kept : {"corpus", "regressions"}) {
        const fs::path folder = fs::path(PONTIX_FUZZ_DIR) / kept / std::string(target.name);
        // Either folder may be absent, for instance when a target has no regressions yet; the
        // count below fails the test if both give nothing.
        if (!fs::is_directory(folder)) continue;
        for (const auto& file : fs::directory_iterator(folder)) {
            if (!file.is_regular_file()) continue;
            ++replayed;
            // Caught file by file, so one broken promise does not stop the remaining inputs from
            // being replayed.
            try {
                target.run(bytesOf(file.path()));
            } catch (const pontix::fuzz::Failure& failure) {
                ADD_FAILURE() << file.path() << ": " << failure.what();
            }
        }
    }
    EXPECT_GT(replayed, 0u) << "no kept inputs for " << target.name;
}

// Names each instance after its target, which gtest accepts only for letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(pontix::fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

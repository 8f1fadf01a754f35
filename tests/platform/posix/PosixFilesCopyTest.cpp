// A copy into a file a driver watches is whole or not there: a disk that fills up halfway (here a
// limit on the size of the files this process may write) leaves neither part of the job nor an
// empty file, and a target that was there keeps its bytes.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/TestFolder.h"

namespace pontix::platform::posix {
namespace {

// While it lives, no file this process writes grows past `bytes`: the write that would fails.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

// Every entry of the folder, hidden ones too.
std::set<std::string> entries(testing::TestFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.native("")))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(PosixFilesCopy, ACopyCutShortLeavesNothingAndTheOldTargetWhole) {
    testing::TestFolder folder;
    const std::string receipt(20000, 'R');
    folder.write("job.txt", receipt);
    Files& files = folder.files();
    {
        FullDisk full(8192);
        EXPECT_FALSE(files.copy(folder / "job.txt", folder / "CAS.txt"));
        EXPECT_EQ(entries(folder), std::set<std::string>{"job.txt"});
    }
    folder.write("MF_File.txt", "previous job");
    {
        FullDisk full(8192);
        EXPECT_FALSE(files.copy(folder / "job.txt", folder / "MF_File.txt"));
    }
    EXPECT_EQ(folder.read("MF_File.txt"), "previous job");
    EXPECT_EQ(entries(folder), (std::set<std::string>{"job.txt", "MF_File.txt"}));

    EXPECT_TRUE(files.copy(folder / "job.txt", folder / "CAS.txt"));
    EXPECT_EQ(folder.read("CAS.txt"), receipt);
    EXPECT_EQ(entries(folder), (std::set<std::string>{"job.txt", "MF_File.txt", "CAS.txt"}));
}

// What a crash leaves (the temporary of a copy cut short) is no job: the listing does not show
// it, and the next copy to the same target takes its place.
TEST(PosixFilesCopy, TheTemporaryOfACopyIsNoJob) {
    testing::TestFolder folder;
    folder.write("job.txt", "whole");
    const std::string leftover = std::string(".CAS.txt") + kTemporarySuffix;
    folder.write(leftover, "half");
    EXPECT_EQ(folder.files().listFiles(folder.path()), std::vector<std::string>{"job.txt"});
    EXPECT_FALSE(folder.files().fileExists(folder / leftover));
    EXPECT_TRUE(folder.files().copy(folder / "job.txt", folder / "CAS.txt"));
    EXPECT_EQ(entries(folder), (std::set<std::string>{"job.txt", "CAS.txt"}));
}

}  // namespace
}  // namespace pontix::platform::posix

// One copy per program folder, whatever the spelling of its path: the key is the folder's
// identity. (A symbolic link and a drive letter mapped onto the folder are made from outside
// Wine, so the real program's tests show those: tests/integration/single_instance.sh.)
#include "platform/win32/SingleInstance.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <string>

#include "support/TestFolder.h"

namespace pontix::platform::win32 {
namespace {

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string withSlashes(std::string text) {
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

class FolderKey : public ::testing::Test {
protected:
    FolderKey() {
        ::CreateDirectoryA(cassa.c_str(), nullptr);
        ::CreateDirectoryA((cassa + "\\Sub").c_str(), nullptr);
        ::CreateDirectoryA(altra.c_str(), nullptr);
    }
    testing::TestFolder folder;
    std::string cassa = folder / "Cassa";
    std::string altra = folder / "Altra";
};

TEST_F(FolderKey, EverySpellingOfTheFolderGivesItsKey) {
    const std::string key = folderKey(cassa);
    EXPECT_EQ(key.front(), 'I') << "the folder's identity: " << key;
    for (const std::string& spelling :
         {lower(cassa), cassa + "\\", cassa + "\\.", cassa + "\\Sub\\..", folder / "." + "\\Cassa", withSlashes(cassa)}) {
        EXPECT_EQ(folderKey(spelling), key) << spelling;
    }
}

TEST_F(FolderKey, OtherFoldersHaveOtherKeys) {
    const std::string key = folderKey(cassa);
    for (const std::string& other : {altra, cassa + "\\Sub", folder.path()}) EXPECT_NE(folderKey(other), key) << other;
}

// The key is the folder, not its name: renamed, it keeps it, and a new folder under the old name
// is another folder.
TEST_F(FolderKey, FollowsTheFolderWhenItIsRenamed) {
    const std::string key = folderKey(cassa);
    const std::string moved = folder / "Cassa spostata";
    ASSERT_TRUE(::MoveFileA(cassa.c_str(), moved.c_str()));
    EXPECT_EQ(folderKey(moved), key);
    ASSERT_TRUE(::CreateDirectoryA(cassa.c_str(), nullptr));
    EXPECT_NE(folderKey(cassa), key);
}

// A folder that cannot be opened is known by its path as written, case and a trailing "\" aside.
TEST_F(FolderKey, AFolderThatCannotBeOpenedIsKnownByItsPath) {
    const std::string missing = folder / "Mancante";
    const std::string key = folderKey(missing);
    EXPECT_EQ(key.front(), 'T') << key;
    EXPECT_EQ(folderKey(lower(missing) + "\\"), key);
    EXPECT_NE(folderKey(folder / "Mancante2"), key);
    for (const char c : key) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << key;
}

TEST_F(FolderKey, OneCopyPerFolderWhateverItsSpelling) {
    EXPECT_FALSE(someCopyHolds(cassa));
    {
        const SingleInstance running(cassa);
        ASSERT_TRUE(running.first());
        EXPECT_TRUE(someCopyHolds(lower(cassa)));
        EXPECT_FALSE(SingleInstance(lower(cassa) + "\\").first());
        EXPECT_FALSE(SingleInstance(cassa + "\\Sub\\..").first());
        EXPECT_TRUE(SingleInstance(altra).first());
        EXPECT_FALSE(someCopyHolds(altra));
    }
    EXPECT_FALSE(someCopyHolds(cassa));
    EXPECT_TRUE(SingleInstance(cassa).first());
}

}  // namespace
}  // namespace pontix::platform::win32

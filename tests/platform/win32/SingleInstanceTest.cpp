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
    const std::string key = singleInstanceKey(cassa);
    EXPECT_EQ(key.rfind("Pontix-I", 0), 0u) << "the folder's identity: " << key;
    for (const std::string& spelling :
         {lower(cassa), cassa + "\\", cassa + "\\.", cassa + "\\Sub\\..", folder / "." + "\\Cassa", withSlashes(cassa)}) {
        EXPECT_EQ(singleInstanceKey(spelling), key) << spelling;
    }
}

TEST_F(FolderKey, OtherFoldersHaveOtherKeys) {
    const std::string key = singleInstanceKey(cassa);
    for (const std::string& other : {altra, cassa + "\\Sub", folder.path()}) EXPECT_NE(singleInstanceKey(other), key) << other;
}

// The key is the folder, not its name: renamed, it keeps it, and a new folder under the old name
// is another folder.
TEST_F(FolderKey, FollowsTheFolderWhenItIsRenamed) {
    const std::string key = singleInstanceKey(cassa);
    const std::string moved = folder / "Cassa spostata";
    ASSERT_TRUE(::MoveFileA(cassa.c_str(), moved.c_str()));
    EXPECT_EQ(singleInstanceKey(moved), key);
    ASSERT_TRUE(::CreateDirectoryA(cassa.c_str(), nullptr));
    EXPECT_NE(singleInstanceKey(cassa), key);
}

// A folder that cannot be opened is known by its path as written, case and a trailing "\" aside.
TEST_F(FolderKey, AFolderThatCannotBeOpenedIsKnownByItsPath) {
    const std::string missing = folder / "Mancante";
    const std::string key = singleInstanceKey(missing);
    EXPECT_EQ(key.rfind("Pontix-T", 0), 0u) << key;
    EXPECT_EQ(singleInstanceKey(lower(missing) + "\\"), key);
    EXPECT_NE(singleInstanceKey(folder / "Mancante2"), key);
    for (const char c : key.substr(7)) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << key;
}

TEST_F(FolderKey, OneCopyPerFolderWhateverItsSpelling) {
    EXPECT_FALSE(folderHeld(cassa));
    {
        const SingleInstance running(cassa);
        ASSERT_TRUE(running.first());
        EXPECT_TRUE(folderHeld(lower(cassa)));
        EXPECT_FALSE(SingleInstance(lower(cassa) + "\\").first());
        EXPECT_FALSE(SingleInstance(cassa + "\\Sub\\..").first());
        EXPECT_TRUE(SingleInstance(altra).first());
        EXPECT_FALSE(folderHeld(altra));
    }
    EXPECT_FALSE(folderHeld(cassa));
    EXPECT_TRUE(SingleInstance(cassa).first());
}

}  // namespace
}  // namespace pontix::platform::win32

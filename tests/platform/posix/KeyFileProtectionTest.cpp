/*
 * Checks that a secret protected under a key file can be recovered by the same object and by a
 * second one built on the same path, so the key has to outlive the object that first used it.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/posix/PosixServices.h"
#include "support/TestFolder.h"

namespace pontix::platform::posix {
namespace {

TEST(KeyFileProtection, ProtectsWithAnOwnerOnlyKeyAndTurnsBack) {
    testing::TestFolder folder;
    const std::string keyFile = folder.native("key").string();
    KeyFileProtection protection(keyFile);
    const auto first = protection.protect("segreto");
    const auto second = protection.protect("segreto");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->find("segreto"), std::string::npos);
    EXPECT_NE(*first, *second) << "each secret gets its own nonce";
    EXPECT_EQ(protection.unprotect(*first), "segreto");
    EXPECT_EQ(KeyFileProtection(keyFile).unprotect(*second), "segreto");
    EXPECT_EQ(protection.unprotect("segreto"), std::nullopt);

    // The mask 0777 drops the file type that st_mode also carries, leaving 0600: read and write
    // for the owner alone.
    struct stat info {};
    ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

}  // namespace
}  // namespace pontix::platform::posix

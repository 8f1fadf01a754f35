/*
 * Round-trips a secret through the data protection and checks its stored form, then checks that
 * the user's number separators can be told apart.
 */
#include <gtest/gtest.h>

#include "platform/win32/Win32Services.h"

namespace pontix::platform::win32 {
namespace {

TEST(Win32DataProtection, TheProtectedFormHidesTheSecretAndTurnsBack) {
    Win32DataProtection protection;
    const auto sealed = protection.protect("segreto");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->find("segreto"), std::string::npos);
    EXPECT_EQ(sealed->find_first_not_of("0123456789ABCDEF"), std::string::npos) << "fits an INI value";
    EXPECT_EQ(protection.unprotect(*sealed), "segreto");
    // Valid hexadecimal, two bytes, but nothing `protect` made: the refusal comes as an empty
    // optional.
    EXPECT_EQ(protection.unprotect("00FF"), std::nullopt);
}

TEST(UserLocale, SeparatorsAreTwoDifferentCharacters) {
    const NumberFormat format = UserLocale().numberFormat();
    EXPECT_NE(format.decimalSeparator, format.thousandsSeparator);
}

}  // namespace
}  // namespace pontix::platform::win32

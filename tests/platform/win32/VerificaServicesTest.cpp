// What the set-up check and the support package ask of the system: a folder's rights, its disk's
// free space and a file's age, asked without writing; a serial port that is not there; and a
// cabinet made by cabinet.dll, read back field by field.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/win32/Win32Cabinet.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32PortProbe.h"
#include "support/TestFolder.h"

namespace pontix::platform::win32 {
namespace {

std::uint16_t u16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}
std::uint32_t u32(const std::string& bytes, std::size_t at) {
    return u16(bytes, at) | (static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16);
}

TEST(VerificaServices, AFolderIsAskedForItsRightsWithoutAnythingWrittenInIt) {
    testing::TestFolder folder;
    Win32Files files;
    folder.write("lavoro.txt", "x");
    EXPECT_EQ(files.folderAccess(folder.path()), FolderAccess::Writable);
    EXPECT_EQ(files.folderAccess(folder / "manca"), FolderAccess::Missing);
    EXPECT_EQ(files.folderAccess(folder / "lavoro.txt"), FolderAccess::Missing);
    EXPECT_EQ(files.listFiles(folder.path()), std::vector<std::string>{"lavoro.txt"});
    const auto free = files.freeBytes(folder.path());
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0U);
    const auto age = files.secondsSinceWritten(folder / "lavoro.txt");
    ASSERT_TRUE(age.has_value());
    EXPECT_LT(*age, 3600);
    EXPECT_FALSE(files.secondsSinceWritten(folder / "manca.txt").has_value());
}

TEST(VerificaServices, APortThatIsNotThereIsToldAsMissing) {
    Win32PortProbe probe;
    EXPECT_EQ(probe.probe(0, "9600,N,8,1"), PortState::Missing);
    EXPECT_EQ(probe.probe(249, "9600,N,8,1"), PortState::Missing);
}

// Each file of the cabinet is named in its file list with its size, all in one MSZIP folder.
TEST(VerificaServices, ACabinetHoldsEveryFileGivenUnderItsNameCompressed) {
    std::string large;
    for (int i = 0; large.size() < 300000; ++i) large += "18/12/2026 09:00:00 - riga " + std::to_string(i) + "\r\n";
    const std::vector<CabinetFile> files = {
        {"Pontix.log", large, {2026, 12, 18, 9, 5, 8}},
        {"vuoto.txt", "", {2026, 12, 18, 9, 5, 8}},
        {"Rapporti\\Pontix 2026-12-18 09.00.00.dmp", std::string("MDMP\0\1\2", 7), {2026, 12, 18, 9, 5, 8}},
    };
    const auto cab = Win32Cabinet().pack(files);
    ASSERT_TRUE(cab.has_value());
    ASSERT_GT(cab->size(), 36U);
    EXPECT_EQ(cab->substr(0, 4), "MSCF");
    EXPECT_EQ(u32(*cab, 8), cab->size());
    EXPECT_LT(cab->size(), large.size() / 4);
    EXPECT_EQ(u16(*cab, 26), 1);  // one folder
    EXPECT_EQ(u16(*cab, 28), 3);  // three files
    EXPECT_EQ(u16(*cab, 36 + 6) & 0x0F, 1);  // MSZIP
    std::size_t at = u32(*cab, 16);
    for (const CabinetFile& f : files) {
        EXPECT_EQ(u32(*cab, at), f.bytes.size()) << f.name;
        const std::string name(cab->c_str() + at + 16);
        EXPECT_EQ(name, f.name);
        at += 16 + name.size() + 1;
    }
}

}  // namespace
}  // namespace pontix::platform::win32

/*
 * Checks reading and writing of ini keys through `ProfileStore`, on real files in a test folder.
 * `LeggiIni` and `ScriviIni` deal in text, while `LeggiValore`, `LeggiValoreDef` and
 * `ScriviValore` turn that text into typed values and back, always in the `[VARIE]` section. The
 * later tests turn on when the store may answer from bytes it has kept: a change by another writer
 * must be seen at the next read, except within a `ReadOnce`, and a write always starts from the
 * file as it is on disk.
 */
#include "core/ProfileStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/TestFolder.h"

namespace pontix::core {
namespace {

class ProfileStoreTest : public ::testing::Test {
protected:
    testing::TestFolder folder;
    // Fixes the number format, so that "1.000,5" and "2,5" mean the same on every machine that
    // runs the tests.
    platform::FixedLocale locale{platform::kItalianNumbers};
    ProfileStore store{folder.files(), locale};
    std::string ini = folder / "_Pontix.ini";

    void given(const std::string& bytes) { folder.write("_Pontix.ini", bytes); }
    // As a shop's file is: last written an hour ago, so its bytes may be kept between reads.
    void settled(const std::string& bytes) {
        given(bytes);
        const auto path = folder.native("_Pontix.ini");
        // A fresh write time would leave the file too recent for its bytes to be kept, and the
        // tests of kept bytes would then pass without trying them.
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
    }
    Valore read(const char* key) { return store.LeggiValore(key, ini); }
};

// `LeggiIni` hands back the caller's default, `LeggiValore` an empty text, and neither leaves a
// file behind.
TEST_F(ProfileStoreTest, MissingFileReadsAsDefaultAndIsNotCreated) {
    EXPECT_EQ(store.LeggiIni("Varie", "Gestaro_Setting", "-1", ini), "-1");
    EXPECT_EQ(read("MF_Vuoto"), Valore::testo(""));
    EXPECT_FALSE(folder.exists("_Pontix.ini"));
}

TEST_F(ProfileStoreTest, LongValuesAreCutTo254Characters) {
    const std::string value(300, 'x');
    given("[VARIE]\r\nlong=" + value + "\r\nquoted=\"" + std::string(254, 'q') + "\"\r\n");
    EXPECT_EQ(store.LeggiIni("VARIE", "long", "", ini), std::string(254, 'x'));
    // Quotes go first, then the cut: a quoted 254-character text comes back whole.
    EXPECT_EQ(store.LeggiIni("VARIE", "quoted", "", ini), std::string(254, 'q'));
    // The cut applies to the caller's default as well: 300 characters go in and 254 come back.
    EXPECT_EQ(store.LeggiIni("VARIE", "missing", value, ini), std::string(254, 'x'));
}

// `numero` counts in ten-thousandths: 9600 becomes 96000000 and 1.000,5 becomes 10005000. "0" and
// "-1" become false and true, but "1" is the number 10000. The words for true and false count only
// in the spelling shown, so "vero" stays text, as do digits with a leading zero, which would lose
// it as numbers.
TEST_F(ProfileStoreTest, ValueLayerKinds) {
    given("[VARIE]\r\nbaud=9600\r\none=1\r\nzero=0\r\nfalso=Falso\r\nminus=-1\r\nvero=Vero\r\n"
          "true=True\r\nfalse=False\r\nlower=vero\r\nlead=007\r\nfive=05\r\nport=COM1\r\n"
          "decimal=1.000,5\r\nempty=\r\n");
    struct Case {
        const char* key;
        Valore expected;
    } cases[] = {
        {"baud", Valore::numero(96000000)}, {"one", Valore::numero(10000)},
        {"zero", Valore::intero(false)},    {"falso", Valore::intero(false)},
        {"minus", Valore::intero(true)},    {"vero", Valore::intero(true)},
        {"true", Valore::intero(true)},     {"false", Valore::intero(false)},
        {"lower", Valore::testo("vero")},   {"lead", Valore::testo("007")},
        {"five", Valore::testo("05")},      {"port", Valore::testo("COM1")},
        {"decimal", Valore::numero(10005000)}, {"empty", Valore::testo("")},
        {"missing", Valore::testo("")},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.key), c.expected) << c.key;
}

// Blank covers a missing file, an empty value and one made of spaces. A stored 0 is a value like
// others and must not give way to the default.
TEST_F(ProfileStoreTest, LeggiValoreDefGivesTheDefaultOnlyForBlankValues) {
    const Valore fifty = Valore::numero(std::int64_t{50} * 10000);
    EXPECT_EQ(store.LeggiValoreDef("MF_Ritardo", fifty, ini), fifty);
    given("[VARIE]\r\nMF_Ritardo=80\r\nzero=0\r\nblank=   \r\n");
    EXPECT_EQ(store.LeggiValoreDef("MF_Ritardo", fifty, ini), Valore::numero(std::int64_t{80} * 10000));
    EXPECT_EQ(store.LeggiValoreDef("zero", fifty, ini), Valore::intero(false));
    EXPECT_EQ(store.LeggiValoreDef("blank", fifty, ini), fifty);
    given("[VARIE]\r\nMF_Ritardo=\r\n");
    EXPECT_EQ(store.LeggiValoreDef("MF_Ritardo", fifty, ini), fifty);
}

TEST_F(ProfileStoreTest, KeysAndSectionsMatchWithoutRegardToCase) {
    store.ScriviValore("CORT_COM", Valore::testo("3"), ini);
    EXPECT_EQ(store.LeggiIni("Varie", "Cort_Com", "", ini), "3");
    // The file did not exist, so the write makes it together with its section, and the key keeps
    // the case the writer gave it.
    EXPECT_EQ(folder.read("_Pontix.ini"), "[VARIE]\r\nCORT_COM=3\r\n");
}

// The reverse of reading: true is written as -1 and 25000 ten-thousandths as 2,5. A value that is
// absent still writes its key, with nothing after the sign, while a key of spaces writes no line.
TEST_F(ProfileStoreTest, ScriviValoreWritesTheValuesText) {
    store.ScriviValore("MF_Vuoto", Valore::intero(true), ini);
    store.ScriviValore("zero", Valore::intero(false), ini);
    store.ScriviValore("half", Valore::numero(25000), ini);
    store.ScriviValore("missing", std::nullopt, ini);
    store.ScriviValore("  ", Valore::testo("blank key"), ini);
    EXPECT_EQ(folder.read("_Pontix.ini"),
              "[VARIE]\r\nMF_Vuoto=-1\r\nzero=0\r\nhalf=2,5\r\nmissing=\r\n");
}

// Either kind of line break ends the value. Written whole, the rest would become lines of its own,
// and `MF_Active` and `RF_Active` would be read as keys.
TEST_F(ProfileStoreTest, AWrittenValueEndsAtALineBreak) {
    EXPECT_TRUE(store.ScriviIni("VARIE", "MF_File", "C:\\a.txt\r\n[VARIE]\r\nMF_Active=-1", ini));
    EXPECT_TRUE(store.ScriviIni("VARIE", "RF_File", "C:\\b.txt\nRF_Active=-1", ini));
    EXPECT_EQ(folder.read("_Pontix.ini"), "[VARIE]\r\nMF_File=C:\\a.txt\r\nRF_File=C:\\b.txt\r\n");
}

TEST_F(ProfileStoreTest, TextEndsAtTheFirstNul) {
    // The length is given because a string built from the literal alone would already stop at the
    // NUL, and the store would never meet it.
    given(std::string("[VARIE]\r\nk=ab\0cd\r\n", 17));
    EXPECT_EQ(store.LeggiIni("VARIE", "k", "", ini), "ab");
}

TEST_F(ProfileStoreTest, NothingIsCachedAndAnotherWritersKeysSurvive) {
    store.ScriviIni("VARIE", "ours", "1", ini);
    // Another process adds a key between two of our writes.
    folder.write("_Pontix.ini", folder.read("_Pontix.ini") + "theirs=2\r\n");
    EXPECT_EQ(store.LeggiIni("VARIE", "theirs", "", ini), "2");
    // This write changes only its own key in the file as it now stands; writing back the text of
    // our first write would drop `theirs`.
    store.ScriviIni("VARIE", "ours", "3", ini);
    EXPECT_EQ(store.LeggiIni("VARIE", "theirs", "", ini), "2");
    EXPECT_EQ(store.LeggiIni("VARIE", "ours", "", ini), "3");
}

// What the odd bytes read as is left open: the read must not throw. A key must still be writable
// and readable afterwards, and in the two cases with a very long line the key after it must
// survive the write.
TEST_F(ProfileStoreTest, HostileFilesReadAsDefaultsAndLoseNothing) {
    const std::string longLine(100000, 'L');
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"binary", std::string("\x00\xff\xfe[VARIE]\x01\x02=\x03\r\n\x1a\x1a", 18)},
        {"nul inside a key line", std::string("[VARIE]\r\nMF_\0Vuoto=0\r\n", 22)},
        {"a line of 100 000 characters", "[VARIE]\r\n" + longLine + "\r\nkeep=1\r\n"},
        {"a value of 100 000 characters", "[VARIE]\r\nbig=" + longLine + "\r\nkeep=1\r\n"},
    };
    for (const Case& c : cases) {
        given(c.bytes);
        EXPECT_NO_THROW(store.LeggiIni("VARIE", "MF_Vuoto", "-1", ini)) << c.name;
        EXPECT_TRUE(store.ScriviIni("VARIE", "added", "1", ini)) << c.name;
        EXPECT_EQ(store.LeggiIni("VARIE", "added", "", ini), "1") << c.name;
        if (c.bytes.find("keep=1") != std::string::npos) {
            EXPECT_EQ(store.LeggiIni("VARIE", "keep", "", ini), "1") << c.name;
        }
    }
}

// The failed write is told by its result, and the folder is still there afterwards.
TEST_F(ProfileStoreTest, AFolderInPlaceOfTheFileIsNeitherReadNorReplaced) {
    ASSERT_TRUE(folder.files().createFolder(ini));
    EXPECT_EQ(store.LeggiIni("VARIE", "k", "default", ini), "default");
    EXPECT_FALSE(store.ScriviIni("VARIE", "k", "v", ini));
    EXPECT_TRUE(folder.files().folderExists(ini));
}

TEST_F(ProfileStoreTest, AWriteIntoAMissingFolderFails) {
    EXPECT_FALSE(store.ScriviIni("VARIE", "k", "v", folder / "missing\\_Pontix.ini"));
}

TEST_F(ProfileStoreTest, AReadOnlyFileIsReadButNotChanged) {
    given("[VARIE]\r\nk=old\r\n");
    std::filesystem::permissions(folder.native("_Pontix.ini"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_EQ(store.LeggiIni("VARIE", "k", "", ini), "old");
    // The refusal comes back as false, and the old bytes stay whole: no cut or half-written file.
    EXPECT_FALSE(store.ScriviIni("VARIE", "k", "new", ini));
    EXPECT_EQ(folder.read("_Pontix.ini"), "[VARIE]\r\nk=old\r\n");
}

// Another writer's change to a file whose bytes were kept is seen at the next read, even one
// that leaves the file's size as it was; and a write goes to the file as it is now.
TEST_F(ProfileStoreTest, AKeptFileChangedByAnotherWriterIsReadAnew) {
    settled("[VARIE]\r\nMF_Vuoto=-1\r\nCort_Vuoto=-1\r\n");
    EXPECT_EQ(store.LeggiIni("VARIE", "MF_Vuoto", "", ini), "-1");
    EXPECT_TRUE(store.ScriviIni("VARIE", "MF_Vuoto", "-1", ini));

    // Only a sign changes, so the size is the same as before and cannot give the change away.
    given("[VARIE]\r\nMF_Vuoto=-1\r\nCort_Vuoto=+1\r\n");
    EXPECT_EQ(store.LeggiIni("VARIE", "Cort_Vuoto", "", ini), "+1");
    settled("[VARIE]\r\nMF_Vuoto=0\r\nCort_Vuoto=+1\r\nAltro=1\r\n");
    EXPECT_EQ(store.LeggiIni("VARIE", "MF_Vuoto", "", ini), "0");

    // Again the same size, and this time a write comes first, with no read between. Built on the
    // bytes kept from the last read, it would put `Altro` back to 1.
    given("[VARIE]\r\nMF_Vuoto=0\r\nCort_Vuoto=+1\r\nAltro=2\r\n");
    EXPECT_TRUE(store.ScriviIni("VARIE", "MF_Vuoto", "-1", ini));
    EXPECT_EQ(folder.read("_Pontix.ini"), "[VARIE]\r\nMF_Vuoto=-1\r\nCort_Vuoto=+1\r\nAltro=2\r\n");
}

// A load reads its keys from one read of the file, however recently it was written; what
// another writer changes meanwhile is read by the next load, and a write still goes to the file
// as it is now.
TEST_F(ProfileStoreTest, WithinReadOnceTheKeysComeFromOneReadOfTheFile) {
    given("[VARIE]\r\nA=1\r\nB=1\r\nC=1\r\n");
    EXPECT_EQ(store.LeggiIni("VARIE", "A", "", ini), "1");
    given("[VARIE]\r\nA=2\r\nB=2\r\nC=2\r\n");
    {
        // Needs its name: an unnamed object would end at the semicolon, and the reads below would
        // no longer share one read of the file.
        const ProfileStore::ReadOnce once(store);
        // The bytes kept from before are not trusted: the first read within reads the file.
        EXPECT_EQ(store.LeggiIni("VARIE", "A", "", ini), "2");
        given("[VARIE]\r\nA=3\r\nB=3\r\nC=3\r\n");
        EXPECT_EQ(store.LeggiIni("VARIE", "B", "", ini), "2");
        // The bytes read before say B is 2 already; the file says otherwise.
        EXPECT_TRUE(store.ScriviIni("VARIE", "B", "2", ini));
        // D is in neither the bytes read before nor the file, so this write adds a line, after the
        // keys the other writer left.
        EXPECT_TRUE(store.ScriviIni("VARIE", "D", "4", ini));
        EXPECT_EQ(folder.read("_Pontix.ini"), "[VARIE]\r\nA=3\r\nB=2\r\nC=3\r\nD=4\r\n");
        // Our own write renews what the scope reads from: C is now 3, as the file had it when we
        // wrote, and no longer the 2 of the first read.
        EXPECT_EQ(store.LeggiIni("VARIE", "C", "", ini), "3");
        given("[VARIE]\r\nA=5\r\nB=5\r\nC=5\r\nD=5\r\n");
        // The other writer's 5 stays unseen until the scope ends; D is still the 4 we wrote.
        EXPECT_EQ(store.LeggiIni("VARIE", "D", "", ini), "4");
    }
    // With the scope closed, the next read goes to the file again and finds the last change.
    EXPECT_EQ(store.LeggiIni("VARIE", "A", "", ini), "5");
}

}  // namespace
}  // namespace pontix::core

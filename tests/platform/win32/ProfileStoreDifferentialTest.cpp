// Our profile store against the platform's own profile functions: one table of operations runs
// through both, on two copies of the same file; every value read and the bytes of the files
// written must be identical.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "core/ProfileStore.h"
#include "platform/Locale.h"
#include "support/TestFolder.h"

namespace pontix::core {
namespace {

// Most cases pass a default such as "-" that the file does not hold as a value, so a key that was
// not found can be told from one that is there but empty.
struct Read {
    const char* section;
    const char* key;
    const char* defaultText;
};
struct Write {
    const char* section;
    const char* key;
    // A std::string, unlike the plain pointers beside it, so that a case can pass the
    // 300-character text without keeping a pointer into it.
    std::string value;
};
using Operation = std::variant<Read, Write>;

struct Case {
    const char* name;
    std::optional<std::string> initial;  // nothing: the file does not exist
    // Run in order on the same pair of files, so a read placed after a write sees what that write
    // left.
    std::vector<Operation> operations;
};

// With a size of 255 the platform returns at most 254 characters and a terminating null, so longer
// values come back cut. The store under test has to cut at the same place for the comparison to
// hold.
std::string platformRead(const Read& r, const std::string& file) {
    char buffer[256] = {};
    ::GetPrivateProfileStringA(r.section, r.key, r.defaultText, buffer, 255, file.c_str());
    return buffer;
}

// Turns the platform's BOOL into a bool, so that success and failure can be compared directly with
// what ScriviIni returns.
bool platformWrite(const Write& w, const std::string& file) {
    return ::WritePrivateProfileStringA(w.section, w.key, w.value.c_str(), file.c_str()) != FALSE;
}

// Longer than the 254 characters a read can return. The change of letter at 150 makes the cut
// visible: an unquoted read gives 150 times 'a' and 104 times 'b'.
const std::string kLong300 = std::string(150, 'a') + std::string(150, 'b');

// Holds no expected results: the platform's answer to the same operation is the expectation. A new
// case therefore needs only a name, the starting bytes and the operations. Names must still differ
// once everything but letters and digits has become an underscore, because test names are made
// from them.
std::vector<Case> cases() {
    // Several cases end with a write, or consist of one only; what those writes did to the layout
    // is checked by the final comparison of bytes. Line ends, blanks and comment lines in the
    // starting text are therefore part of the case and must not be tidied.
    return {
        {"quotes",
         "[S]\r\nd=\"double\"\r\ns='single'\r\nm=\"mixed'\r\nlone=\"\r\nempty=\"\"\r\n"
         "inner=a\"b\"c\r\nspaced= \"x y\" \r\n",
         {Read{"S", "d", "-"}, Read{"S", "s", "-"}, Read{"S", "m", "-"}, Read{"S", "lone", "-"},
          Read{"S", "empty", "-"}, Read{"S", "inner", "-"}, Read{"S", "spaced", "-"},
          Write{"S", "q", "\"written\""}, Read{"S", "q", "-"}}},
        {"blanks around keys and values",
         "[S]\r\n  key  =  value  \r\n\tTab\t=\tx\t\r\n  [  T  ]  \r\nk=v\r\n",
         {Read{"S", "key", "-"}, Read{"S", " key ", "-"}, Read{" S ", "key", "-"},
          Read{"S", "Tab", "-"}, Read{"  T  ", "k", "-"}, Read{"T", "k", "-"},
          Write{"S", "key", "  new  "}, Read{"S", "key", "-"}}},
        {"letter case of sections and keys",
         "[varie]\r\nCort_Com=1\r\nMF_type=X\r\n",
         {Read{"VARIE", "CORT_COM", "-"}, Read{"Varie", "cort_com", "-"}, Read{"VARIE", "MF_Type", "-"},
          Write{"VARIE", "CORT_COM", "2"}, Write{"Varie", "Gestaro_Directory", "C:\\TARVENIX"},
          Write{"Nuova", "Chiave", "1"}, Write{"NUOVA", "altra", "2"}, Read{"nuova", "CHIAVE", "-"}}},
        {"missing file, then created by a write",
         std::nullopt,
         {Read{"VARIE", "MF_Vuoto", "dflt"}, Write{"VARIE", "MF_Vuoto", "-1"},
          Write{"VARIE", "RF_Vuoto", "-1"}, Read{"VARIE", "MF_Vuoto", "dflt"}}},
        {"missing section and key",
         "[A]\r\nk=v\r\n",
         {Read{"B", "k", "def"}, Read{"A", "missing", "def"}, Read{"A", "missing", "  trail  "},
          Read{"A", "missing", ""}}},
        {"a 300-character value",
         "[S]\r\nlong=" + kLong300 + "\r\nquoted=\"" + kLong300 + "\"\r\n",
         {Read{"S", "long", "-"}, Read{"S", "quoted", "-"}, Write{"S", "w", kLong300},
          Read{"S", "w", "-"}}},
        {"duplicate sections and keys",
         "[S]\r\na=1\r\na=2\r\n[T]\r\nt=1\r\n[S]\r\nb=3\r\na=4\r\n",
         {Read{"S", "a", "-"}, Read{"S", "b", "-"}, Write{"S", "a", "5"}, Write{"S", "b", "6"},
          Read{"S", "a", "-"}, Read{"S", "b", "-"}}},
        {"lines without an equals sign",
         "[S]\r\njustaline\r\nk=v\r\n",
         {Read{"S", "justaline", "-"}, Read{"S", "k", "-"}, Write{"S", "justaline", "x"},
          Read{"S", "justaline", "-"}}},
        {"comment lines",
         ";first comment\r\n[S]\r\n;k=commented\r\n# hash\r\nk=v\r\n",
         {Read{"S", "k", "-"}, Read{"S", ";k", "-"}, Write{"S", "k", "w"}, Write{"S", "n", "1"}}},
        {"empty values",
         "[S]\r\nempty=\r\nblank=   \r\n",
         {Read{"S", "empty", "default"}, Read{"S", "blank", "default"}, Write{"S", "new", ""},
          Read{"S", "new", "default"}, Write{"S", "empty", "filled"}}},
        {"no final line end",
         "[S]\r\nk=v",
         {Read{"S", "k", "-"}, Write{"S", "k2", "v2"}}},
        {"blank lines, lone LF and keys before any section",
         "top=1\n\n\n[S]\nk=v\n\n[T]\r\n\r\nt=1\r\n",
         {Read{"", "top", "-"}, Read{"S", "k", "-"}, Write{"S", "k", "w"}, Write{"T", "u", "2"},
          Write{"U", "x", "3"}}},
        {"a write that changes nothing leaves the file as it was",
         "[S]\r\n  k  =  v  \r\n\r\n",
         {Write{"S", "k", "v"}}},
        {"the values the program writes",
         "[VARIE]\r\nMF_Vuoto=0\r\n",
         {Write{"VARIE", "MF_Vuoto", "-1"}, Write{"VARIE", "RF_Vuoto", "-1"},
          Write{"Varie", "Gestaro_Directory", "C:\\Tarvenix"},
          Write{"VARIE", "RunTimeGestaro", "C:\\Programmi\\Access 97 Runtime\\msaccess.exe"},
          Write{"Varie", "FTP_Indirizzo", ""}, Read{"varie", "gestaro_directory", "-"}}},
        {"odd lines: unclosed header, equals in the value, empty key name, blanks in a section name",
         "[S]\r\n[unclosed\r\nk=a=b\r\n=nameless\r\n[My Section]\r\nx = 1\r\n",
         {Read{"S", "[unclosed", "-"}, Read{"S", "k", "-"}, Read{"S", "", "-"},
          Read{"My Section", "x", "-"}, Write{"My Section", "y", "2"}, Write{"S", "z", "3"}}},
        {"a write to an existing key in a section that is not the last",
         "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n",
         {Write{"A", "a", "9"}, Write{"A", "new", "x"}, Read{"A", "new", "-"}}},
        {"bytes above 127 pass unchanged",
         "[S]\r\nk=caff\xE8 \x80 5\r\n",
         {Read{"S", "k", "-"}, Write{"S", "w", "citt\xE0"}, Read{"S", "w", "-"}}},
    };
}

// GoogleTest finds this function through the namespace of Case and uses it to show the parameter
// in its messages; without it the object would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ProfileStoreAgainstPlatform : public ::testing::TestWithParam<Case> {};

// Each case gets a new folder, so no case sees files left by another. An operation runs on both
// sides before the next one starts, which keeps the two files in step, and a mismatch does not
// stop the loop, so one run reports every operation that differs.
TEST_P(ProfileStoreAgainstPlatform, ReadsAndWritesTheSameBytes) {
    const Case& c = GetParam();
    testing::TestFolder folder;
    const std::string ours = folder / "ours.ini";
    const std::string theirs = folder / "theirs.ini";
    // Without starting bytes neither file is created, so the first operations meet a path where
    // nothing exists.
    if (c.initial) {
        folder.write("ours.ini", *c.initial);
        folder.write("theirs.ini", *c.initial);
    }
    platform::FixedLocale locale(platform::kItalianNumbers);
    ProfileStore store(folder.files(), locale);

    for (std::size_t i = 0; i < c.operations.size(); ++i) {
        const Operation& op = c.operations[i];
        // get_if gives null when the operation is a Write. With only two alternatives, the
        // std::get in the else branch then cannot throw.
        if (const auto* r = std::get_if<Read>(&op)) {
            EXPECT_EQ(store.LeggiIni(r->section, r->key, r->defaultText, ours), platformRead(*r, theirs))
                << "read #" << i << " [" << r->section << "] " << r->key;
        } else {
            const auto& w = std::get<Write>(op);
            // The returned success is compared as well, so a write that one side refuses and the
            // other accepts counts as a difference even if the bytes agree.
            EXPECT_EQ(store.ScriviIni(w.section, w.key, w.value, ours), platformWrite(w, theirs))
                << "write #" << i << " [" << w.section << "] " << w.key;
        }
    }
    // The platform keeps written profiles in memory until they are flushed.
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, theirs.c_str());
    // Existence is compared on its own, because contents alone need not tell an absent file from
    // an empty one.
    EXPECT_EQ(folder.exists("ours.ini"), folder.exists("theirs.ini"));
    EXPECT_EQ(folder.read("ours.ini"), folder.read("theirs.ini"));
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileStoreAgainstPlatform, ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here.
                             // "missing file, then created by a write" becomes
                             // "missing_file__then_created_by_a_write", with two underscores for
                             // the comma and the blank after it.
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

}  // namespace
}  // namespace pontix::core

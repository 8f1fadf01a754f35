// The log read from its end, a block at a time: the same lines a reader going forward finds, in
// the other order, wherever the blocks cut them; a line longer than the limit passed over; and
// the history's rebuild reading only as far as its last 500 jobs need.
#include "program/RigheAllIndietro.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "display/DispositivoDisplay.h"
#include "fiscal/DispositivoMisuratore.h"
#include "program/LogProgramma.h"
#include "program/StoricoLavori.h"
#include "support/ForwardingFiles.h"
#include "support/World.h"

namespace pontix::program {
namespace {

// As a reader going forward splits the file: at each LF, a CR before it dropped, the empty text
// after a final LF no line. Last line first.
std::vector<std::string> forwardLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.insert(lines.begin(), line);
        start = next;
    }
    return lines;
}

std::vector<std::string> backwardLines(platform::Files& files, const std::string& path, std::size_t block,
                                       std::size_t longest = RigheAllIndietro::kRigaMassima) {
    std::vector<std::string> lines;
    RigheAllIndietro righe(files, path, block, longest);
    while (auto line = righe.precedente()) lines.push_back(*line);
    EXPECT_FALSE(righe.precedente()) << "nothing after the first line";
    return lines;
}

std::string logLine(int n, const char* device = "Misuratore fiscale") {
    char text[96];
    std::snprintf(text, sizeof text, "18/12/2026 08:%02d:%02d - %s - S%04d.txt - confermato dal driver\r\n", n / 60 % 60,
                  n % 60, device, n);
    return text;
}

TEST(RigheAllIndietro, FindsTheLinesAReaderGoingForwardFindsWhereverTheBlocksCutThem) {
    const std::string texts[] = {
        "",
        "\n",
        "\r\n",
        "a",
        "a\r\n",
        "\n\n",
        "ab\r\ncd",
        "ab\ncd\n",
        "uno\r\n\r\ndue\r\n",
        "\r",
        "x\r\r\ny",
        std::string("zero\0uno\r\n", 10),
        logLine(1) + logLine(2) + "garbage \xff\xfe\r\n" + logLine(3) + "18/12/2026 08:02:06 - torn lin",
    };
    testing::TestFolder folder;
    for (const std::string& text : texts) {
        folder.write("Pontix.log", text);
        const std::vector<std::string> expected = forwardLines(text);
        for (std::size_t block = 1; block <= text.size() + 2; ++block)
            EXPECT_EQ(backwardLines(folder.files(), folder / "Pontix.log", block), expected)
                << "block " << block << " of " << ::testing::PrintToString(text);
    }
}

// Lines longer than a block are put together from as many blocks as they take; one longer than
// the limit is passed over whole, and the lines around it are found as ever.
TEST(RigheAllIndietro, LinesLongerThanABlockAndLongerThanTheLimit) {
    const std::string longLine(1000, 'L');
    const std::string tooLong(3000, 'T');
    const std::string text = logLine(1) + longLine + "\r\n" + tooLong + "\r\n" + logLine(2) + tooLong;
    testing::TestFolder folder;
    folder.write("Pontix.log", text);
    std::vector<std::string> expected;
    for (const std::string& line : forwardLines(text))
        if (line.size() <= 2000) expected.push_back(line);
    ASSERT_EQ(expected.size(), 3u);
    for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{999}, std::size_t{1000},
                                    std::size_t{1001}, std::size_t{1002}, std::size_t{2000}, std::size_t{2001},
                                    std::size_t{65536}})
        EXPECT_EQ(backwardLines(folder.files(), folder / "Pontix.log", block, 2000), expected) << "block " << block;
}

TEST(RigheAllIndietro, AFileThatIsNotThereHasNoLines) {
    testing::TestFolder folder;
    RigheAllIndietro righe(folder.files(), folder / "Pontix.log");
    EXPECT_FALSE(righe.precedente());
}

// What the history's rebuild reads of the logs, and how much of them.
class CountingFiles : public testing::ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;
    std::optional<std::string> readAll(const std::string& path) override {
        wholeReads.push_back(path);
        return ForwardingFiles::readAll(path);
    }
    std::optional<std::uint64_t> readPart(const std::string& path, std::uint64_t offset, std::size_t length,
                                          std::string& into) override {
        const auto size = ForwardingFiles::readPart(path, offset, length, into);
        bytesRead[path] += into.size();
        return size;
    }
    std::vector<std::string> wholeReads;
    std::map<std::string, std::size_t> bytesRead;
};

struct Rebuild {
    testing::TestFolder folder;
    CountingFiles files{folder.files()};
    testing::TestServices doubles;
    core::Context context{doubles.services(files), core::SystemPaths{folder.path(), folder.path()}};
    LogProgramma log{context};
    StoricoLavori storico{context, log};

    std::size_t read(const char* name) { return files.bytesRead[folder / name]; }
};

// A large log: its last 500 jobs, newest first, read from its end and no further; the older file
// is not read at all, and no file is read whole.
TEST(StoricoRilettoDallaFine, ReadsOnlyAsFarAsTheLast500JobsNeed) {
    Rebuild r;
    std::string older, newer;
    for (int i = 0; i < 2000; ++i) older += logLine(i, "Display");
    std::string tail;
    for (int i = 0; i < 20000; ++i) newer += logLine(i);
    for (int i = 20000; i < 20600; ++i) {
        tail += logLine(i);
        tail += "18/12/2026 08:00:00 - Errore in giroDisplay: porta assente\r\n";  // not a job
    }
    newer += tail;
    r.folder.write("Pontix.log.1", older);
    r.folder.write("Pontix.log", newer);

    r.storico.rileggiDalLog();
    const auto& voci = r.storico.voci();
    ASSERT_EQ(voci.size(), kVociStorico);
    EXPECT_EQ(voci.front().lavoro.file, "S20599.txt");
    EXPECT_EQ(voci.back().lavoro.file, "S20100.txt");
    EXPECT_EQ(voci.back().lavoro.dispositivo, &fiscal::kDispositivoMisuratore);
    EXPECT_LE(r.read("Pontix.log"), tail.size() * 500 / 600 + 2 * RigheAllIndietro::kBlocco);
    EXPECT_EQ(r.read("Pontix.log.1"), 0u);
    EXPECT_TRUE(r.files.wholeReads.empty()) << r.files.wholeReads.front();

    // The first line written after the rebuild asks the log's size, not its bytes.
    r.log.scrivi("Avvio: prova");
    EXPECT_TRUE(r.files.wholeReads.empty());
}

// Too few jobs in Pontix.log: the older file's newest make up the 500, read from its end too.
TEST(StoricoRilettoDallaFine, TheOlderFileMakesUpWhatTheNewerLacks) {
    Rebuild r;
    std::string older, newer;
    for (int i = 0; i < 3000; ++i) older += logLine(i, "Display");
    for (int i = 3000; i < 3100; ++i) newer += logLine(i);
    r.folder.write("Pontix.log.1", older);
    r.folder.write("Pontix.log", newer);

    r.storico.rileggiDalLog();
    const auto& voci = r.storico.voci();
    ASSERT_EQ(voci.size(), kVociStorico);
    EXPECT_EQ(voci.front().lavoro.file, "S3099.txt");
    EXPECT_EQ(voci[99].lavoro.file, "S3000.txt");
    EXPECT_EQ(voci[100].lavoro.file, "S2999.txt");
    EXPECT_EQ(voci[100].lavoro.dispositivo, &display::kDispositivoDisplay);
    EXPECT_EQ(voci.back().lavoro.file, "S2600.txt");
    EXPECT_EQ(r.read("Pontix.log"), newer.size());
    EXPECT_LE(r.read("Pontix.log.1"), older.size() * 400 / 3000 + 2 * RigheAllIndietro::kBlocco);
}

}  // namespace
}  // namespace pontix::program

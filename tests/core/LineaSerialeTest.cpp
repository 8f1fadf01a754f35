#include "core/LineaSeriale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/Corsie.h"
#include "support/Doubles.h"
#include "support/FailureHook.h"

namespace pontix::core {
namespace {

using platform::Written;
using testing::FakeClock;
using testing::RecordingSerialPort;

std::string bytesOf(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < size; ++i) bytes += "Riga " + std::to_string(i) + "\r\n";
    bytes.resize(size);
    return bytes;
}

// The output as a lane of its own beside another that looks every hundredth, driven the way the
// program's loop drives them. Each write is noted with what was on the line after it, and each
// turn of the other lane with what was on the line by then.
struct Linea : testing::FailureHook {
    explicit Linea(const std::string& settings, int looksOnItsWay) {
        port.setPortNumber(4);
        port.setSettings(settings);
        port.open();
        port.looksOnItsWay = looksOnItsWay;
        port.onWrite = [this] { pieces.push_back(port.received.size()); };
    }

    Written send(std::string bytes) {
        scheduler.aggiungi(
            "linea",
            // NOLINTNEXTLINE(cppcoreguidelines-avoid-capturing-lambda-coroutines): the lane keeps the lambda while its look runs
            {[this, bytes = std::move(bytes)]() -> Task<> {
                if (over) co_return;
                result = co_await scriviAPezzi(clock, port, bytes);
                over = true;
             }},
            1);
        scheduler.aggiungi(
            "altro",
            // NOLINTNEXTLINE(cppcoreguidelines-avoid-capturing-lambda-coroutines): the lane keeps the lambda while its look runs
            {[this]() -> Task<> {
                if (!over) others.push_back(port.received.size());
                co_return;
             }},
            1);
        while (!over) {
            const auto due = scheduler.prossimaScadenza();
            if (!due) break;
            if (*due > clock.now) clock.now = *due;
            scheduler.esegui();
            loops.push_back(port.received.size());
            if (between) between();
        }
        return result;
    }
    bool otherLooksAt(std::size_t onTheLine) const {
        return std::find(others.begin(), others.end(), onTheLine) != others.end();
    }

    FakeClock clock;
    RecordingSerialPort port;
    Corsie scheduler{clock};
    std::vector<std::size_t> pieces;
    std::vector<std::size_t> others;
    std::vector<std::size_t> loops;  // what was on the line each time the program's loop came back
    std::function<void()> between;  // what happens in the window between two turns
    Written result = Written::Nothing;
    bool over = false;
};

// On a line that takes each piece at its own pace, the other lane has its turn while it does:
// pieces of a twentieth of a second of the line's time, the same bytes in the same order.
TEST(LineaSeriale, ALongOutputGoesInPiecesOfATwentiethOfASecondWithTheOthersGoingOnMeanwhile) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"9600,N,8,1", 48}, {"19200,N,8,1", 96}, {"1200,N,8,1", 16}, {"115200,N,8,1", 576}, {"?", 16}};
    for (const auto& [settings, piece] : cases) {
        SCOPED_TRACE(settings);
        Linea linea(settings, 2);
        const std::string bytes = bytesOf(10 * piece + 7);
        EXPECT_EQ(linea.send(bytes), Written::All);
        EXPECT_EQ(linea.port.received, bytes);
        ASSERT_EQ(linea.pieces.size(), 11u);
        for (std::size_t i = 0; i < linea.pieces.size(); ++i) {
            EXPECT_EQ(linea.pieces[i], std::min(bytes.size(), (i + 1) * piece));
            EXPECT_TRUE(linea.otherLooksAt(linea.pieces[i])) << "the others went on while piece " << i << " was sent";
        }
    }
}

// A line faster than its settings takes every piece at once: its pieces grow, each twice the one
// before, up to a second of the line's time; and the program's loop (the window, the others whose
// time has come) has its turn all the same, once a hundredth has gone by, and at the latest after
// `kPezziPerTurno` twentieths of a second of the line's time.
TEST(LineaSeriale, ALineThatTakesEveryPieceAtOnceGetsBiggerPiecesAndStillGivesTheOthersTheirTurn) {
    for (const int piecesAHundredth : {0, 3}) {
        SCOPED_TRACE(piecesAHundredth);
        Linea linea("9600,N,8,1", 0);
        int written = 0;
        std::vector<std::size_t> sizes;
        linea.port.onWrite = [&] {
            sizes.push_back(linea.port.received.size() - (sizes.empty() ? 0 : linea.pieces.back()));
            linea.pieces.push_back(linea.port.received.size());
            if (piecesAHundredth > 0 && ++written % piecesAHundredth == 0) ++linea.clock.now;
        };
        const std::string bytes = bytesOf(48 * kPezziPerTurno * 4);
        EXPECT_EQ(linea.send(bytes), Written::All);
        EXPECT_EQ(linea.port.received, bytes);
        ASSERT_GE(sizes.size(), 6u);
        EXPECT_EQ(std::vector<std::size_t>(sizes.begin(), sizes.begin() + 6),
                  (std::vector<std::size_t>{48, 96, 192, 384, 768, 960}));
        EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), 960u);
        // Between two turns: the loop came back after every third piece, or after at most
        // `kPezziPerTurno` twentieths of a second's worth and the piece that reached them.
        ASSERT_FALSE(linea.loops.empty());
        EXPECT_EQ(linea.loops.back(), bytes.size());
        for (std::size_t i = 1; i < linea.loops.size(); ++i) {
            const std::size_t between = linea.loops[i] - linea.loops[i - 1];
            if (piecesAHundredth > 0) EXPECT_LE(between, 3 * 960u);
            else EXPECT_LT(between, 48 * kPezziPerTurno + 960);
        }
        EXPECT_GE(linea.loops.size(), piecesAHundredth > 0 ? 10u : 4u);
    }
}

// On a line that takes its pieces at its own pace they stay a twentieth of a second's worth.
TEST(LineaSeriale, APacedLineKeepsItsPiecesSmall) {
    Linea linea("9600,N,8,1", 1);
    const std::string bytes = bytesOf(std::size_t{48} * 30);
    EXPECT_EQ(linea.send(bytes), Written::All);
    EXPECT_EQ(linea.pieces.size(), 30u);
}

// A save that gives the port another number, or "Esci" that closes it, while the output is on its
// way: the output goes on whole on the port it began on, which it leaves as it found it.
TEST(LineaSeriale, TheOutputKeepsItsPortThroughASaveOrACloseMeanwhile) {
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "close");
        Linea linea("9600,N,8,1", 1);
        std::vector<int> numbers;
        linea.port.onWrite = [&] { numbers.push_back(linea.port.portNumber()); };
        int turns = 0;
        linea.between = [&] {
            if (++turns != 3) return;
            if (save) {
                linea.port.setPortNumber(7);
                linea.port.setSettings("1200,N,8,1");
            }
            linea.port.close();
        };
        const std::string bytes = bytesOf(std::size_t{48} * 6);
        EXPECT_EQ(linea.send(bytes), Written::All);
        EXPECT_EQ(linea.port.received, bytes);
        EXPECT_EQ(numbers, std::vector<int>(6, 4));
        EXPECT_EQ(linea.port.portNumber(), 4);
        EXPECT_EQ(linea.port.settings(), "9600,N,8,1");
        EXPECT_TRUE(linea.port.isOpen());
    }
}

// A line that takes not one byte of a piece has stopped (the display unplugged): the output is cut
// there and the port has closed itself; nothing at all on the line is told apart from a part.
TEST(LineaSeriale, ALineThatStopsTakingBytesCutsTheOutputWhereItStopped) {
    struct Case {
        const char* what;
        int takenBeforeItStops;
        Written result;
    };
    const Case cases[] = {{"at once", 0, Written::Nothing}, {"after two pieces", 2, Written::Part}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Linea linea("9600,N,8,1", 1);
        int writes = 0;
        linea.port.onWrite = [&] {
            if (++writes == c.takenBeforeItStops) linea.port.writesRefused = 1000;
        };
        if (c.takenBeforeItStops == 0) linea.port.writesRefused = 1000;
        const std::string bytes = bytesOf(std::size_t{48} * 6);
        EXPECT_EQ(linea.send(bytes), c.result);
        EXPECT_EQ(linea.port.received, bytes.substr(0, 48 * static_cast<std::size_t>(c.takenBeforeItStops)));
        EXPECT_FALSE(linea.port.isOpen());
        EXPECT_EQ(std::count(linea.port.events.begin(), linea.port.events.end(), "refused"), 1)
            << "not one more try once it stopped";
    }
}

TEST(LineaSeriale, NothingToSendIsSentWhole) {
    Linea linea("9600,N,8,1", 1);
    EXPECT_EQ(linea.send(""), Written::All);
    EXPECT_TRUE(linea.port.received.empty());
}

}  // namespace
}  // namespace pontix::core

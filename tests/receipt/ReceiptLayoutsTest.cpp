// The two-copy receipt and the slip, as transcripts of the recording printer: where each block
// of rows ends, which row goes without its line end, how long the filler and the separator are,
// and which settings each copy gets.
#include "receipt/ReceiptLayouts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "receipt/CampiRicevuta.h"
#include "support/Doubles.h"
#include "support/ProgramLoop.h"
#include "support/RecordingPrinter.h"

namespace pontix::receipt {
namespace {

using Transcript = std::vector<std::string>;

// A count of zero or less gives an empty string.
std::string ripeti(const std::string& text, int volte) {
    std::string all;
    for (int n = 0; n < volte; ++n) all += text;
    return all;
}

// Numbering starts at 0 to match blocco(), so three rows are "RR riga 0" to "RR riga 2". The first
// three characters are the marker and do not print.
std::vector<std::string> righeRR(int quante) {
    std::vector<std::string> campi;
    for (int k = 0; k < quante; ++k) campi.push_back("RR riga " + std::to_string(k));
    return campi;
}

// Each layout run to its end, its turns between pages given at once.
bool dueCopie(platform::Printing& printer, const Ricevuta& ricevuta, const Profilo& profilo) {
    // Every run gets its own clock, so no time carries over from one layout to the next.
    testing::FakeClock clock;
    return testing::runToEnd(clock, stampaDueCopie(clock, printer, ricevuta, profilo));
}
bool slip(platform::Printing& printer, const std::vector<std::string>& campi) {
    testing::FakeClock clock;
    return testing::runToEnd(clock, stampaSlip(clock, printer, campi));
}

// The transcript cut at every end of a job, the ends left out.
std::vector<Transcript> jobsOf(const Transcript& transcript) {
    // One job is open from the start and each "end job" opens another, so two ends give three
    // entries. The last entry is what follows the final end; it must be empty and is dropped. An
    // empty transcript gives no jobs.
    std::vector<Transcript> jobs(1);
    for (const std::string& line : transcript) {
        if (line == "end job") {
            jobs.emplace_back();
            continue;
        }
        jobs.back().push_back(line);
    }
    // A refused end is recorded as "end job refused", which is not a cut, so it stays in the last
    // entry and fails here.
    EXPECT_TRUE(jobs.back().empty()) << "output after the last end of a job";
    jobs.pop_back();
    return jobs;
}

// A layout that reports failure fails the test but does not stop it; the transcript so far is
// still returned for comparison.
Transcript stampa(const std::vector<std::string>& campi, const Profilo& profilo) {
    testing::RecordingPrinter printer;
    EXPECT_TRUE(dueCopie(printer, componiRicevuta(campi), profilo));
    return printer.transcript;
}

// The rows from `primo` to `ultimo` as their block prints them.
std::string blocco(int primo, int ultimo, int senzaFine) {
    std::string text;
    // Row `senzaFine` goes without its line end: blocco(0, 2, 2) gives "riga 0\r\nriga 1\r\nriga
    // 2". A number outside the range, such as -1, leaves every line end in place.
    for (int k = primo; k <= ultimo; ++k) text += "riga " + std::to_string(k) + (k == senzaFine ? "" : "\r\n");
    return text;
}

// A missing header line is filled with a line end followed by a space, in that order. Header 1 is
// padded to four lines and header 2 to three.
const std::string kH1Vuota = ripeti("\r\n ", 4);
const std::string kH2Vuota = ripeti("\r\n ", 3);

TEST(DueCopie, TheTML90JobOfOneRowUnderTwoHeaderLines) {
    // Two of header 1's four lines and one of header 2's three are given, so both end in two
    // filling lines.
    const Transcript transcript = stampa({"I1 A", "I1 B", "I2 C", "RR riga 0"}, profiloTML90());
    const std::string h1 = "A\r\nB\r\n\r\n \r\n ";
    const std::string h2 = "C\r\n\r\n \r\n ";
    // Both copies belong to one job, which ends only after the second. The filler, 21 lines after
    // the one row, comes in the first copy only, and here the second copy sets no size before its
    // header 2.
    EXPECT_EQ(transcript, (Transcript{
                              "print ", "position 0,0",
                              "size 10", "font fontB12", "print " + h1,
                              "size 10", "font fontA11", "print " + h2,
                              "print \r\n", "print riga 0\r\n", "print " + ripeti(" \r\n", 21),
                              "print " + ripeti("\r\n", 10),
                              "size 10", "font fontB12", "print " + h1,
                              "font fontA11", "print " + h2,
                              "print \r\n", "print riga 0\r\n",
                              "end job",
                          }));
}

TEST(DueCopie, TheKUBEJobOfOneRowWithoutHeaders) {
    const Transcript transcript = stampa({"RR riga 0"}, profiloKUBE());
    // The KUBE gets its size, font and bold once per job, so the second copy is prints alone. Its
    // page starts with an extra print of two line ends, and its separator is 3 lines where the
    // TM-L90 has 10.
    EXPECT_EQ(transcript, (Transcript{
                              "print ", "position 0,0",
                              "size 10", "font Courier New", "bold on", "print \r\n\r\n",
                              "print " + kH1Vuota, "print " + kH2Vuota,
                              "print \r\n", "print riga 0\r\n", "print " + ripeti(" \r\n", 21),
                              "print " + ripeti("\r\n", 3),
                              "print " + kH1Vuota, "print " + kH2Vuota,
                              "print \r\n", "print riga 0\r\n",
                              "end job",
                          }));
}

TEST(DueCopie, TheTML90SetsTheSizeBeforeTheSecondCopysHeader2OnlyAfterTheFirstBlock) {
    // Fifty rows split into blocks of 23, 22 and 5, one job each, so the later blocks are covered
    // twice.
    const std::vector<Transcript> jobs = jobsOf(stampa(righeRR(50), profiloTML90()));
    ASSERT_EQ(jobs.size(), 3u);
    for (std::size_t b = 0; b < jobs.size(); ++b) {
        // The prints are left out, so only the settings and their order are compared.
        Transcript settings;
        for (const std::string& line : jobs[b])
            if (line.rfind("print", 0) != 0) settings.push_back(line);
        Transcript expected{"position 0,0", "size 10", "font fontB12", "size 10", "font fontA11",
                            "size 10", "font fontB12"};
        // From the second block on, the size is set once more between the second copy's header 1
        // font and its header 2 font.
        if (b > 0) expected.push_back("size 10");
        expected.push_back("font fontA11");
        EXPECT_EQ(settings, expected) << "block " << b + 1;
    }
}

// One job of a block, read back from its prints.
struct Lavoro {
    std::string blocco;
    std::string riempimento;  // "-" when the job has none
    // Left empty in the expected tables, because its length depends on the profile.
    std::string separatore;
};

Lavoro lettoDa(const Transcript& job, bool kube) {
    std::vector<std::string> prints;
    for (const std::string& line : job)
        if (line.rfind("print ", 0) == 0) prints.push_back(line.substr(6));
    // The empty line, [KUBE: the page start,] header 1, header 2, the line end, the block,
    // [the filler,] the separator, and the second copy's five.
    const std::size_t first = kube ? 5 : 4;
    // Only the number of prints tells whether there is a filler: 10 without and 11 with one on the
    // TM-L90, 11 and 12 on the KUBE. A filler printed as empty text still counts.
    const bool filler = prints.size() == first + 7;
    // With another count the indexes below would point at the wrong print or past the end, so the
    // job is reported and an empty result returned.
    if (prints.size() != first + 6 && !filler) {
        ADD_FAILURE() << "a job of " << prints.size() << " prints";
        return {};
    }
    // The second copy's block is the job's last print: on the TM-L90 index 10 with a filler and 9
    // without, against index 4 for the first copy.
    EXPECT_EQ(prints[first], prints[first + (filler ? 6 : 5)]) << "the copies hold other rows";
    return {prints[first], filler ? prints[first + 1] : "-", prints[first + (filler ? 2 : 1)]};
}

struct CasoRighe {
    int righe;
    std::vector<Lavoro> lavori;
};

// A filler line has a space before its line end; a separator line does not. The filler tops up the
// first block to 22 lines and a later one to 21: 1 row gets 21 lines, 20 rows get 2, and row 23
// alone in the second block gets 20. A receipt with no rows gets an empty filler.
std::string riempimento(int righe) { return ripeti(" \r\n", righe); }

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// CasoRighe. Failures then name the row count instead of dumping bytes.
void PrintTo(const CasoRighe& c, std::ostream* out) { *out << c.righe << " rows"; }

class BlocchiDiRighe : public ::testing::TestWithParam<CasoRighe> {};

// One table serves both profiles, since rows and filler must not depend on the printer; only the
// separator does.
TEST_P(BlocchiDiRighe, InBothProfiles) {
    const CasoRighe& caso = GetParam();
    for (const bool kube : {false, true}) {
        const std::vector<Transcript> jobs =
            jobsOf(stampa(righeRR(caso.righe), kube ? profiloKUBE() : profiloTML90()));
        // This must stop the test, because the loop uses the same index for the jobs and the
        // table.
        ASSERT_EQ(jobs.size(), caso.lavori.size()) << (kube ? "KUBE" : "TM-L90");
        for (std::size_t b = 0; b < jobs.size(); ++b) {
            const Lavoro got = lettoDa(jobs[b], kube);
            const Lavoro& want = caso.lavori[b];
            const std::string where = std::string(kube ? "KUBE" : "TM-L90") + " block " + std::to_string(b + 1);
            EXPECT_EQ(got.blocco, want.blocco) << where;
            EXPECT_EQ(got.riempimento, want.riempimento) << where;
            // On the TM-L90 10 lines for the first block and 11 for later ones; on the KUBE 3 and
            // 4.
            const int separatore = (b == 0 ? 10 : 11) - (kube ? 7 : 0);
            EXPECT_EQ(got.separatore, ripeti("\r\n", separatore)) << where;
            // Catches a separator written into the table, which would otherwise never be compared.
            EXPECT_EQ(want.separatore, "") << "the table gives no separator";
        }
    }
}

// A full first block holds 23 rows and a full second one 22, both without their last line end.
// These two must stay above the table that copies them, as objects in a file are initialised in
// the order they are defined.
const std::string kBlocco1 = blocco(0, 22, 22);
const std::string kBlocco2 = blocco(23, 44, 44);

// A row count that ends exactly one line short of a block's end gets no filler, as does one
// that fills the block; a block that is not the last one never gets one.
const CasoRighe kCasiRighe[] = {
    {0, {{"", "", ""}}},
    {1, {{blocco(0, 0, -1), riempimento(21), ""}}},
    {20, {{blocco(0, 19, -1), riempimento(2), ""}}},
    {21, {{blocco(0, 20, -1), "", ""}}},
    {22, {{blocco(0, 21, -1), "", ""}}},
    {23, {{kBlocco1, "", ""}}},
    {24, {{kBlocco1, "-", ""}, {blocco(23, 23, -1), riempimento(20), ""}}},
    {44, {{kBlocco1, "-", ""}, {blocco(23, 43, -1), "", ""}}},
    {45, {{kBlocco1, "-", ""}, {kBlocco2, "", ""}}},
    {46, {{kBlocco1, "-", ""}, {kBlocco2, "-", ""}, {blocco(45, 45, -1), riempimento(20), ""}}},
    {66, {{kBlocco1, "-", ""}, {kBlocco2, "-", ""}, {blocco(45, 65, -1), "", ""}}},
    {67, {{kBlocco1, "-", ""}, {kBlocco2, "-", ""}, {blocco(45, 66, 66), "", ""}}},
    // Row 66 keeps its line end when rows follow it: they would print on its line.
    {100, {{kBlocco1, "-", ""}, {kBlocco2, "-", ""}, {blocco(45, 99, -1), "", ""}}},
};

// The row count becomes the test's name, and names must be unique, so no count may appear twice in
// the table.
INSTANTIATE_TEST_SUITE_P(Righe, BlocchiDiRighe, ::testing::ValuesIn(kCasiRighe),
                         [](const auto& info) { return std::to_string(info.param.righe) + "_rows"; });

TEST(DueCopie, HeadersArePaddedToTheirHeightsAndLongerOnesPrintWhole) {
    struct Caso {
        int righe;
        std::string h1, h2;
    };
    const auto righe = [](const char* marcatore, int n) {
        std::vector<std::string> campi;
        for (int i = 1; i <= n; ++i) campi.push_back(std::string(marcatore) + " " + std::to_string(i));
        return campi;
    };
    // Four lines fill header 1 exactly and pass header 2's height by one; six pass both. None are
    // cut.
    for (const Caso& c : {Caso{0, kH1Vuota, kH2Vuota}, Caso{1, "1\r\n" + ripeti("\r\n ", 3), "1\r\n" + ripeti("\r\n ", 2)},
                          Caso{4, "1\r\n2\r\n3\r\n4\r\n", "1\r\n2\r\n3\r\n4\r\n"},
                          Caso{6, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n"}}) {
        // The header 2 fields go in first, to show that the order of kinds does not matter.
        std::vector<std::string> campi = righe("I2", c.righe);
        for (const std::string& h1 : righe("I1", c.righe)) campi.push_back(h1);
        const Ricevuta r = componiRicevuta(campi);
        EXPECT_EQ(r.intestazione1, c.h1) << c.righe;
        EXPECT_EQ(r.intestazione2, c.h2) << c.righe;
        // A receipt without rows still has one block.
        EXPECT_EQ(r.numeroBlocchi, 1);
    }
}

TEST(DueCopie, MarkersCountOnlyInUpperCaseAndKindsKeepTheirOwnOrder) {
    // Five of the eleven fields count. The others have a marker in the wrong case, an unknown one,
    // or are too short to hold one.
    const Ricevuta r = componiRicevuta(
        {"rr minuscolo", "RR uno", "Rr misto", "i1 no", "I2 b", "I1 a", "RR due", "XX altro", "I1 c", "R", ""});
    EXPECT_EQ(r.intestazione1, "a\r\nc\r\n\r\n \r\n ");
    EXPECT_EQ(r.intestazione2, "b\r\n\r\n \r\n ");
    EXPECT_EQ(r.blocchi[0], "uno\r\ndue\r\n");
}

TEST(DueCopie, AnUnquotedLineWithACommaGivesARowAndASkippedField) {
    // The comma splits the line into "RR COPERTO 2" and "00"; the second has no marker and is
    // skipped.
    const Ricevuta r = componiRicevuta(leggiCampi("RR COPERTO 2,00\r\n"));
    EXPECT_EQ(r.blocchi[0], "COPERTO 2\r\n");
}

TEST(DueCopie, AMarkerWithNothingAfterItIsAnEmptyLineOfItsKind) {
    const Ricevuta r = componiRicevuta({"I1", "RR", "RR x", "I2 "});
    EXPECT_EQ(r.intestazione1, "\r\n" + ripeti("\r\n ", 3));
    EXPECT_EQ(r.intestazione2, "\r\n" + ripeti("\r\n ", 2));
    EXPECT_EQ(r.blocchi[0], "\r\nx\r\n");
}

TEST(DueCopie, StopsAtTheFirstRefusalAndSaysSo) {
    testing::RecordingPrinter printer;
    printer.refuseJob = 1;
    // Thirty rows need two jobs, so carrying on after the refusal would leave more output behind
    // it.
    EXPECT_FALSE(dueCopie(printer, componiRicevuta(righeRR(30)), profiloTML90()));
    EXPECT_EQ(printer.transcript.back(), "end job refused");
    EXPECT_EQ(printer.jobsEnded, 0);
}

// The slip: every field from its fourth character, a job every 41 lines and no empty job.
struct CasoSlip {
    int campi;
    // The lines expected in each job, in order; empty when nothing is to be printed.
    std::vector<int> righePerLavoro;
};

void PrintTo(const CasoSlip& c, std::ostream* out) { *out << c.campi << " fields"; }

class Slip : public ::testing::TestWithParam<CasoSlip> {};

TEST_P(Slip, EndsAJobEvery41Lines) {
    std::vector<std::string> campi;
    for (int i = 0; i < GetParam().campi; ++i) campi.push_back("XX " + std::to_string(i));
    testing::RecordingPrinter printer;
    ASSERT_TRUE(slip(printer, campi));
    const std::vector<Transcript> jobs = jobsOf(printer.transcript);
    ASSERT_EQ(jobs.size(), GetParam().righePerLavoro.size());
    // Runs on across the jobs, so a field lost or repeated where one job ends and the next begins
    // is noticed.
    int next = 0;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        Transcript expected;
        for (int i = 0; i < GetParam().righePerLavoro[j]; ++i, ++next) {
            // The font is set again before every line.
            expected.push_back("font FontB11");
            expected.push_back("print " + std::to_string(next));
        }
        EXPECT_EQ(jobs[j], expected) << "job " << j + 1;
    }
}

// 41 and 82 fill their jobs exactly and must not leave an empty job at the end.
INSTANTIATE_TEST_SUITE_P(Campi, Slip,
                         ::testing::Values(CasoSlip{0, {}}, CasoSlip{1, {1}}, CasoSlip{41, {41}},
                                           CasoSlip{42, {41, 1}}, CasoSlip{82, {41, 41}}),
                         [](const auto& info) { return std::to_string(info.param.campi) + "_fields"; });

TEST(SlipLines, DropTheFirstThreeCharactersWhateverTheyAreAndShortFieldsPrintEmpty) {
    testing::RecordingPrinter printer;
    // The slip does not look at markers, so "rr d" prints like the rest. Fields of three
    // characters or fewer still take up a line each.
    ASSERT_TRUE(slip(printer, {"I1 a", "I2 b", "RR c", "rr d", "abc", "RR", "", "xyzw"}));
    Transcript prints;
    for (const std::string& line : printer.transcript)
        if (line.rfind("print", 0) == 0) prints.push_back(line);
    EXPECT_EQ(prints, (Transcript{"print a", "print b", "print c", "print d", "print ", "print ", "print ",
                                  "print w"}));
    EXPECT_EQ(printer.jobsEnded, 1);
}

TEST(SlipLines, StopAtTheFirstRefusal) {
    testing::RecordingPrinter printer;
    printer.refuseJob = 1;
    // Enough for two full jobs; the refusal being the last entry shows that the second was not
    // begun.
    EXPECT_FALSE(slip(printer, std::vector<std::string>(82, "RR x")));
    EXPECT_EQ(printer.transcript.back(), "end job refused");
}

}  // namespace
}  // namespace pontix::receipt

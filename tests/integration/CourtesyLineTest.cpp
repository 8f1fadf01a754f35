// The "DPT-282" pre-bill and the courtesy test print on a real serial line: the far end of a
// socat pty pair stands for the printer. The host writes through termios, the Windows build
// through the Windows serial code under Wine (see SerialLines.h).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Context.h"
#include "courtesy/CourtesySettings.h"
#include "courtesy/Preconto.h"
#include "support/ProgramLoop.h"
#include "support/TestFolder.h"
#include "support/TestServices.h"

#include "SerialLines.h"

namespace pontix::testing {
namespace {

// Ends each print: five lines of one blank, then ESC and m, 17 bytes in all.
const std::string kClosing = std::string(" \r\n \r\n \r\n \r\n \r\n") + "\x1bm";

class CourtesyLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping leaves SetUp before anything is built, and the test body does not run.
        if (!lines.ready()) GTEST_SKIP() << "no COM ports mapped to a socat line";
        port = lines.newPort();
        context = std::make_unique<core::Context>(doubles.services(folder.files(), {.courtesy = port.get()}),
                                                  core::SystemPaths{folder.path()});
        context->cfg.IniPath = folder / "_Pontix.ini";
        use("DPT-282", lines.a().port, "9600,N,8,1");
        preconto = std::make_unique<courtesy::Preconto>(*context, cfg);
        settings = std::make_unique<courtesy::CourtesySettings>(*context, cfg);
    }

    void use(const std::string& type, int com, const std::string& sett) {
        cfg.Cort_Printer = type;
        cfg.Cort_Com = core::Valore::numero(std::int64_t{com} * 10000);
        cfg.Cort_Sett = sett;
    }
    void print(const std::string& bytes) {
        folder.write("preconto.txt", bytes);
        testing::runToEnd(doubles.clock, preconto->LanciaFileCort(folder / "preconto.txt"));
        EXPECT_TRUE(folder.files().remove(folder / "preconto.txt"));
    }
    std::string shown() {
        std::string texts;
        for (const auto& m : doubles.messages.shown) texts += m.text + "|";
        return texts;
    }

    // The order matters for teardown: members go in reverse, so preconto and settings go before
    // the cfg, context and port they were given.
    TestFolder folder;
    TestServices doubles;
    Lines lines;
    std::unique_ptr<platform::SerialPort> port;
    std::unique_ptr<core::Context> context;
    courtesy::ConfigurazionePreconto cfg;
    std::unique_ptr<courtesy::Preconto> preconto;
    std::unique_ptr<courtesy::CourtesySettings> settings;
};

TEST_F(CourtesyLineTest, APreBillReachesThePrinterAndThePortIsClosedAfterIt) {
    const std::string expected = "Coperto 2,00\r\nCaff\xE8 \x80 1,20\r\nN2\r\n" + kClosing;
    // The N21: prefix is cut off and the line printed, Totale is dropped, and the bare N2 comes
    // through as it is. The lone CR after Totale ends a line too, or the Caff line would be lost
    // with it. Bytes above 0x7F must arrive unchanged.
    print("N21:Coperto 2,00\r\nTotale\rN21:Caff\xE8 \x80 1,20\r\nN2\r\n");
    EXPECT_EQ(lines.a().read(expected.size()), expected);
    EXPECT_FALSE(port->isOpen());

    // With no line to print, the closing is still sent.
    print("Nessuna riga\r\n");
    EXPECT_EQ(lines.a().read(kClosing.size()), kClosing);
}

TEST_F(CourtesyLineTest, EachJobGoesToThePortOfTheSettingsInForce) {
    print("N21:A\r\n");
    EXPECT_EQ(lines.a().read(3 + kClosing.size()), "A\r\n" + kClosing);
    // Same Preconto and same port object: the new number must be picked up when the next job
    // starts.
    use("DPT-282", lines.b().port, "9600,N,8,1");
    print("N21:B\r\n");
    EXPECT_EQ(lines.b().read(3 + kClosing.size()), "B\r\n" + kClosing);
}

TEST_F(CourtesyLineTest, APortThatDoesNotExistLosesOneJobAndTheNextIsPrinted) {
    use("DPT-282", 99, "9600,N,8,1");
    print("N21:perso\r\n");
    EXPECT_FALSE(port->isOpen());
    // A pre-bill that finds no port fails without a message, unlike the test print.
    EXPECT_EQ(shown(), "");

    use("DPT-282", lines.a().port, "9600,N,8,1");
    print("N21:dopo\r\n");
    // Reading dopo first shows that the lost job was not kept and sent later.
    EXPECT_EQ(lines.a().read(6 + kClosing.size()), "dopo\r\n" + kClosing);
}

TEST_F(CourtesyLineTest, TheTestPrintReachesTheLineWhateverTheType) {
    // No line end stands between the text and the closing here, unlike in a pre-bill.
    const std::string expected = "ambaraBA CICI COCO TRE CIVETTE" + kClosing;
    for (const char* type : {"DPT-282", "SAMSUNG"}) {
        SCOPED_TRACE(type);
        use(type, lines.a().port, "9600,N,8,1");
        settings->Command1_Click();
        EXPECT_EQ(lines.a().read(expected.size()), expected);
        EXPECT_FALSE(port->isOpen());
    }
    EXPECT_EQ(shown(), "");
}

TEST_F(CourtesyLineTest, ATestPrintThatCannotReachTheLineSaysWhy) {
    use("DPT-282", 99, "9600,N,8,1");
    settings->Command1_Click();
    // The port exists this time, but Q is no parity letter, so the settings are what gets refused.
    use("DPT-282", lines.a().port, "9600,Q,8,1");
    settings->Command1_Click();
    EXPECT_EQ(shown(), "Errore: Porta COM99 non disponibile|"
                       "Errore: Impostazioni della porta non valide: 9600,Q,8,1|");
    EXPECT_FALSE(port->isOpen());

    use("DPT-282", lines.a().port, "9600,N,8,1");
    settings->Command1_Click();
    // The text alone is 30 bytes; the closing after it is left unread. Its arrival shows that two
    // failures do not block a later print.
    EXPECT_EQ(lines.a().read(30), "ambaraBA CICI COCO TRE CIVETTE");
}

}  // namespace
}  // namespace pontix::testing

#include "program/StoricoLavori.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/World.h"

namespace pontix::program {
namespace {

using core::Dispositivo;
using core::Risultato;

std::string receipt(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "S%d.txt", n);
    return name;
}

class StoricoLavoriTest : public ::testing::Test {
protected:
    void report(Dispositivo d, const std::string& file, Risultato r, std::string detail = {}) {
        w.context.diario.registra(d, w.folder / ("IN\\" + file), r, std::move(detail));
    }
    const StoricoLavori& storico() { return w.app.storico(); }

    testing::World w;
};

// Newest first, the last 500; the file's name only, never its folder or its content.
TEST_F(StoricoLavoriTest, KeepsTheLastFiveHundredNewestFirst) {
    for (int i = 0; i < 503; ++i) report(Dispositivo::Misuratore, receipt(i), Risultato::Risposto);
    ASSERT_EQ(storico().voci().size(), kVociStorico);
    EXPECT_EQ(storico().voci().front().lavoro.file, "S502.txt");
    EXPECT_EQ(storico().voci().back().lavoro.file, "S3.txt");
    // Every job is in the log, the ones the window no longer holds too.
    const std::string log = w.folder.read("Pontix.log");
    EXPECT_EQ(log.rfind("18/12/2026 09:05 - Misuratore fiscale - S0.txt - confermato dal driver\r\n", 0), 0u);
    EXPECT_NE(log.find("Misuratore fiscale - S502.txt - confermato dal driver\r\n"), std::string::npos);
}

// A display file waiting for its port fails at every tick: one entry, one log line; the next
// different outcome is a new entry.
TEST_F(StoricoLavoriTest, AFailureRepeatedAtEveryTickIsOneEntry) {
    for (int tick = 0; tick < 10; ++tick) {
        report(Dispositivo::Display, "DLY.txt", Risultato::PortaNonAperta, "COM3");
        report(Dispositivo::Misuratore, receipt(tick), Risultato::Risposto);
    }
    report(Dispositivo::Display, "DLY.txt", Risultato::Mostrato);
    report(Dispositivo::Display, "DLY.txt", Risultato::PortaNonAperta, "COM3");
    ASSERT_EQ(storico().voci().size(), 13u);
    const std::string log = w.folder.read("Pontix.log");
    std::size_t lines = 0;
    for (std::size_t at = log.find("porta del display non aperta"); at != std::string::npos;
         at = log.find("porta del display non aperta", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u);
}

TEST_F(StoricoLavoriTest, TextForTheClipboardHasTheFourColumns) {
    report(Dispositivo::Preconto, "P1.txt", Risultato::Stampato, "SAMSUNG");
    w.clock.local.second = 30;
    report(Dispositivo::Ricevute, "RF.txt", Risultato::Accantonato, "non stampato, in RF.txt.non stampato 1.txt");
    EXPECT_EQ(storico().testo(),
              "18/12/2026 09:05:30\tStampante ricevute\tRF.txt\tmesso da parte (non stampato, in RF.txt.non stampato 1.txt)\r\n"
              "18/12/2026 09:05:07\tStampante di cortesia\tP1.txt\tstampato (SAMSUNG)\r\n");
    EXPECT_EQ(storico().versione(), 2u);
}

}  // namespace
}  // namespace pontix::program

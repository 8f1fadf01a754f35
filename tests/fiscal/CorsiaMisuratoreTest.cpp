// The fiscal printer's channel of the inbox transfer: a job set aside is told in MF.log when the
// log is on, and only then.
#include "fiscal/CorsiaMisuratore.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/ConfigurazioneMisuratore.h"
#include "support/CoreWorld.h"

namespace pontix::fiscal {
namespace {

TEST(CorsiaMisuratore, AJobSetAsideIsToldInTheDriversLogWhenItIsOn) {
    testing::CoreWorld w;
    ConfigurazioneMisuratore cfg;
    const core::Trasferimento::Canale canale =
        canaleMisuratore(w.context, cfg, [](const std::string&) { return core::Esito::Consegnato; });
    const std::string job = w.folder / "IN\\a.txt";
    const std::string target = w.folder / "Accantonati\\a (2).txt";

    cfg.MF_ChkLog = false;
    canale.accantonato(job, target);
    EXPECT_FALSE(w.folder.exists("MF.log"));

    cfg.MF_ChkLog = true;
    canale.accantonato(job, target);
    const std::string log = w.folder.read("MF.log");
    EXPECT_NE(log.find(" - Invio file non riuscito: " + job + " - messo da parte in " + target + "\r\n"), std::string::npos)
        << log;
}

}  // namespace
}  // namespace pontix::fiscal

// The pre-bill printer's channel of the inbox transfer: its jobs go to its own delivery, under
// its own hand-shake flag.
#include "courtesy/CorsiaPreconto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Trasferimento.h"
#include "support/CoreWorld.h"
#include "support/ProgramLoop.h"

namespace pontix::courtesy {
namespace {

TEST(CorsiaPreconto, CourtesyJobsGoToTheCourtesyDelivery) {
    testing::CoreWorld w;
    const std::string outbox = w.folder / "CortGestaro";
    const std::string inbox = w.folder / "CortIN";
    ASSERT_TRUE(w.folder.files().createFolder(outbox));
    w.folder.write("CortGestaro\\preconto.txt", "x");
    // Both flags start at 0, so the end shows which one this channel raised: Cort_Vuoto becomes -1
    // and MF_Vuoto stays as it was.
    w.store().ScriviIni("VARIE", "MF_Vuoto", "0", w.ini());
    w.store().ScriviIni("VARIE", "Cort_Vuoto", "0", w.ini());
    std::vector<std::string> printed;
    // The delivery records the path it is handed and reports the job as delivered. That path is in
    // the inbox, so the job has left the outbox folder by the time it is printed.
    core::Trasferimento transfer{w.context, canalePreconto([&](const std::string& job) {
                                     printed.push_back(job);
                                     return core::Esito::Consegnato;
                                 })};
    testing::runToEnd(w.clock, transfer.TrasferisciFile(outbox, w.ini(), inbox));
    EXPECT_EQ(printed, std::vector<std::string>{inbox + "\\preconto.txt"});
    // A job reported as delivered does not stay in the inbox.
    EXPECT_FALSE(w.folder.exists("CortIN\\preconto.txt"));
    EXPECT_EQ(w.store().LeggiIni("VARIE", "Cort_Vuoto", "", w.ini()), "-1");
    EXPECT_EQ(w.store().LeggiIni("VARIE", "MF_Vuoto", "", w.ini()), "0");
}

}  // namespace
}  // namespace pontix::courtesy

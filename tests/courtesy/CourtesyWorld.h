#pragma once
// A program with a courtesy printer: the type and port as the settings load them, a job file in
// the inbox, and the recording printer and serial port to read back what the job became.
#include <string>
#include <vector>

#include "courtesy/Preconto.h"
#include "support/ProgramLoop.h"
#include "support/World.h"

namespace pontix::testing {

// Transcripts put together from their parts.
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct CourtesyWorld : World {
    CourtesyWorld() {
        cfgPreconto().Cort_Sett = "9600,N,8,1";
        cfg().GestaroFolder = folder / "Tarvenix";
        folder.files().createFolder(folder / "CortIN");
        folder.files().createFolder(cfg().GestaroFolder);
        printer.current = "Predefinita";
    }

    // The type and port as `CaricaConfigurazione` leaves them after reading "_Pontix.ini".
    void setCourtesy(const std::string& type, const std::string& port) {
        cfgPreconto().Cort_Printer = type;
        store().ScriviIni("VARIE", "Cort_Com", port, ini());
        cfgPreconto().Cort_Com = store().LeggiValore("Cort_Com", ini());
    }
    void installed(std::vector<platform::InstalledPrinter> printers) { printer.printers = std::move(printers); }

    std::string job(const std::string& bytes) {
        folder.write("CortIN\\preconto.txt", bytes);
        return folder / "CortIN\\preconto.txt";
    }
    // The job as the transfer hands it over; the file must be free to delete afterwards.
    void print(const std::string& bytes) {
        const std::string path = job(bytes);
        testing::runToEnd(clock, preconto.LanciaFileCort(path));
        EXPECT_TRUE(folder.files().remove(path)) << "the job file could not be deleted";
    }
    std::vector<std::string> shownTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : messages.shown) texts.push_back(m.text);
        return texts;
    }

    courtesy::Preconto preconto{context, cfgPreconto()};
};

}  // namespace pontix::testing

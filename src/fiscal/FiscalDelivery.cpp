#include "fiscal/FiscalDelivery.h"

#include <cstdio>

#include "core/Absorb.h"
#include "core/Attesa.h"
#include "fiscal/DriverCommand.h"
#include "core/ScriviLog.h"

namespace pontix::fiscal {

namespace {

constexpr std::int16_t kMaxAttesePrimaDiAnnullare = 5;  // CASIO/DITRON: 6 busy steps
constexpr std::int16_t kMaxAtteseOutput = 101;          // drivers: 102 wait steps
constexpr const char* kSenzaAttesa = "DLY_ZIP.TXT";
constexpr int kFileNelBuffer = 20;

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool isDriverProtocol(const std::string& prot) {
    return prot == kProtOnda || prot == kProtNucleo || prot == kProtGlobe;
}

std::string bufferedPath(const std::string& gestaroFolder, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "#%04d", number);
    return gestaroFolder + "\\_Buffer\\" + name;
}

}  // namespace

void FiscalDelivery::LanciaFileMF(const std::string& job) {
    const std::string& prot = ctx_.cfg.MF_Prot;
    if (prot == kProtCasioDitron) {
        consegnaCasioDitron(job);
    } else if (prot == kProtFPMate) {
        consegnaFPMate();
    } else if (isDriverProtocol(prot)) {
        consegnaDriver(job);
    }
}

// The resident driver takes MF_File away when it has read it; a job waits up to six steps for it.
void FiscalDelivery::consegnaCasioDitron(const std::string& job) {
    const core::Configurazione& cfg = ctx_.cfg;
    platform::Files& files = ctx_.services.files;
    for (std::int16_t n = 0;; ++n) {
        if (!files.fileExists(cfg.MF_File)) {
            log("Invio file: " + job);
            if (!endsWith(job, kSenzaAttesa)) passo();
            core::absorb("consegnaCasioDitron: copy", [&] { files.copy(job, cfg.MF_File); });
            return;
        }
        if (n > kMaxAttesePrimaDiAnnullare) {
            log("Invio file annullato: " + job);
            return;
        }
        log("Loop in attesa di liberare " + cfg.MF_File);
        passo();
    }
}

// The job file only triggers the hand-over. A receipt that cannot reach the exchange folder
// stays in MF_File rather than being deleted unsent.
void FiscalDelivery::consegnaFPMate() {
    const core::Configurazione& cfg = ctx_.cfg;
    platform::Files& files = ctx_.services.files;
    const std::string exchange = cfg.GestaroFolder + "\\Epson";
    if (cfg.MF_Buffer) {
        PrelevaBuffer(exchange, "Scontr.xml");
        return;
    }
    if (files.copy(cfg.MF_File, exchange + "\\Scontr.xml")) core::absorb("consegnaFPMate: remove", [&] { files.remove(cfg.MF_File); });
}

void FiscalDelivery::PrelevaBuffer(const std::string& folder, const std::string& name) {
    platform::Files& files = ctx_.services.files;
    const std::string target = folder + "\\" + name;
    for (int i = 1; i <= kFileNelBuffer; ++i) {
        core::absorb("PrelevaBuffer", [&] {
            const std::string buffered = bufferedPath(ctx_.cfg.GestaroFolder, i);
            if (files.fileExists(buffered) && !files.fileExists(target)) files.rename(buffered, target);
        });
    }
}

// A job that did not reach MF_File is not handed to the driver: started anyway, it would print
// whatever MF_File still holds, the previous receipt.
void FiscalDelivery::consegnaDriver(const std::string& job) {
    const core::Configurazione& cfg = ctx_.cfg;
    platform::Files& files = ctx_.services.files;
    if (!files.fileExists(job) || !files.copy(job, cfg.MF_File)) {
        log("Invio file non riuscito: " + job + " - driver non avviato");
        return;
    }
    core::absorb("consegnaDriver", [&] {
        const DriverCommand command = splitDriverCommand(cfg.MF_Driver);
        ctx_.services.process.startMinimized(command.program, command.arguments);
    });
    if (attendiOutputDriver()) {
        core::absorb("consegnaDriver: remove", [&] { files.remove(cfg.MF_File_Output); });
        return;
    }
    // Dropped: a late driver must not print it.
    core::absorb("consegnaDriver: remove", [&] { files.remove(cfg.MF_File); });
    log("File scontrino: " + job + " - non ha generato file di output " + cfg.MF_File_Output);
}

bool FiscalDelivery::attendiOutputDriver() {
    platform::Files& files = ctx_.services.files;
    for (std::int16_t n = 0;; ++n) {
        passo();
        if (files.fileExists(ctx_.cfg.MF_File_Output)) return true;
        if (n >= kMaxAtteseOutput) return false;
    }
}

void FiscalDelivery::passo() { core::Attesa(ctx_.services.clock, ctx_.cfg.MF_Ritardo); }

// A line that cannot be written is lost; delivery goes on.
void FiscalDelivery::log(const std::string& text) {
    if (!ctx_.cfg.MF_ChkLog) return;
    core::absorb("log: ScriviLog", [&] { core::ScriviLog(ctx_.services.files, ctx_.services.clock, ctx_.paths.fiscalLog, text); });
}

}  // namespace pontix::fiscal

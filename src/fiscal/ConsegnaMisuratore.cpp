#include "fiscal/ConsegnaMisuratore.h"

#include <algorithm>
#include <cstdio>

#include "core/Absorb.h"
#include "fiscal/DispositivoMisuratore.h"
#include "fiscal/DriverCommand.h"
#include "core/ScriviLog.h"

namespace pontix::fiscal {

namespace {

constexpr std::int16_t kMaxAttesePrimaDiAnnullare = 5;  // CASIO/DITRON: 6 busy steps
constexpr const char* kSenzaAttesa = "DLY_ZIP.TXT";
constexpr int kFileNelBuffer = 20;

// As the process service starts it: the program quoted, then its arguments.
std::string rigaDiComando(const DriverCommand& command) {
    std::string line = "\"" + command.program + "\"";
    if (!command.arguments.empty()) line += " " + command.arguments;
    return line;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string bufferedPath(const std::string& gestaroFolder, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "#%04d", number);
    return gestaroFolder + "\\_Buffer\\" + name;
}

}  // namespace

bool avviaIlDriver(const std::string& prot) { return prot == kProtOnda || prot == kProtNucleo || prot == kProtGlobe; }

bool attendeIlDriver(const std::string& prot) { return prot == kProtCasioDitron || avviaIlDriver(prot); }

// The job goes on with the settings it began with: a save while it waits counts from the next.
core::Task<core::Esito> ConsegnaMisuratore::LanciaFileMF(std::string job) {
    cfg_ = attuale_;
    const core::Esito esito = co_await consegna(job);
    fine_.finita();
    co_return esito;
}

core::Task<core::Esito> ConsegnaMisuratore::consegna(std::string job) {
    const std::string& prot = cfg_.MF_Prot;
    if (prot == kProtCasioDitron) co_return co_await consegnaCasioDitron(job);
    if (prot == kProtFPMate) co_return consegnaFPMate(job);
    if (avviaIlDriver(prot)) co_return co_await consegnaDriver(job);
    co_return core::Esito::Consegnato;
}

// The resident driver takes MF_File away when it has read it; a job waits up to six steps for
// it. A job the driver has not made room for is not dropped: it is tried again later.
core::Task<core::Esito> ConsegnaMisuratore::consegnaCasioDitron(std::string job) {
    const ConfigurazioneMisuratore& cfg = cfg_;
    platform::Files& files = ctx_.services.files;
    for (std::int16_t n = 0;; ++n) {
        passiAncora(kMaxAttesePrimaDiAnnullare + 2 - n);
        if (!files.fileExists(cfg.MF_File)) {
            log("Invio file: " + job);
            if (!endsWith(job, kSenzaAttesa)) co_await passo();
            if (files.copy(job, cfg.MF_File)) {
                riporta(job, core::Risultato::Consegnato);
                co_return core::Esito::Consegnato;
            }
            riportaDaRiprovare(job, "copia in " + core::nomeFile(cfg.MF_File) + " non riuscita");
            co_return core::Esito::DaRiprovare;
        }
        if (n > kMaxAttesePrimaDiAnnullare) {
            log("Invio file annullato: " + job);
            riportaDaRiprovare(job, core::nomeFile(cfg.MF_File) + " non liberato dal driver");
            co_return core::Esito::DaRiprovare;
        }
        log("Loop in attesa di liberare " + cfg.MF_File);
        co_await passo();
    }
}

// The job file only triggers the hand-over. A receipt that cannot reach the exchange folder
// stays in MF_File, and one FPMate has not taken yet is never overwritten.
core::Esito ConsegnaMisuratore::consegnaFPMate(const std::string& job) {
    const ConfigurazioneMisuratore& cfg = cfg_;
    platform::Files& files = ctx_.services.files;
    const std::string exchange = ctx_.cfg.GestaroFolder + "\\Epson";
    if (cfg.MF_Buffer) {
        PrelevaBuffer(exchange, "Scontr.xml");
        return core::Esito::Consegnato;
    }
    if (!files.fileExists(cfg.MF_File)) return core::Esito::Consegnato;  // nothing to send
    const std::string target = exchange + "\\Scontr.xml";
    if (files.entryExists(target) || !files.copy(cfg.MF_File, target)) return core::Esito::DaRiprovare;
    files.remove(cfg.MF_File);
    riporta(job, core::Risultato::Consegnato);
    return core::Esito::Consegnato;
}

void ConsegnaMisuratore::PrelevaBuffer(const std::string& folder, const std::string& name) {
    platform::Files& files = ctx_.services.files;
    const std::string target = folder + "\\" + name;
    for (int i = 1; i <= kFileNelBuffer; ++i) {
        core::absorb("PrelevaBuffer: rename", [&] {
            const std::string buffered = bufferedPath(ctx_.cfg.GestaroFolder, i);
            // Gestaro writes the buffer: one it still has open is taken on a later pass, whole.
            if (files.fileExists(buffered) && !files.fileExists(target)) files.takeClosed(buffered, target);
        });
    }
}

// Nothing is started unless the driver will read this job and only an answer to it can count:
// started anyway, it would print whatever MF_File still holds, or an old answer would confirm it.
core::Task<core::Esito> ConsegnaMisuratore::consegnaDriver(std::string job) {
    const ConfigurazioneMisuratore& cfg = cfg_;
    platform::Files& files = ctx_.services.files;
    if (driverPrecedenteInCorso() || !co_await rimuoviRisposta(false)) co_return core::Esito::DaRiprovare;
    if (!files.copy(job, cfg.MF_File))
        co_return nonConsegnato(job, "copia in " + core::nomeFile(cfg.MF_File) + " non riuscita");
    const DriverCommand command = splitDriverCommand(cfg.MF_Driver);
    std::unique_ptr<platform::StartedProgram> driver =
        ctx_.services.process.startMinimized(command.program, command.arguments);
    if (!driver) {
        // Not handed over: no driver will read it, and the job is tried again later.
        files.remove(cfg.MF_File);
        co_return nonConsegnato(job, "driver non avviato: " + rigaDiComando(command) + ": " + perche());
    }
    ultimoNonConsegnato_.clear();
    if (co_await attendiOutputDriver()) {
        co_await rimuoviRisposta(true);
        riporta(job, core::Risultato::Risposto);
        co_return core::Esito::Consegnato;
    }
    // Dropped: a late driver must not print it, nor read the next job in its place.
    files.remove(cfg.MF_File);
    driverSenzaRisposta_ = std::move(driver);
    log("File scontrino: " + job + " - non ha generato file di output " + cfg.MF_File_Output);
    riporta(job, core::Risultato::Scartato, "dopo " + std::to_string(kMaxAtteseOutput + 1) + " attese");
    co_return core::Esito::Consegnato;
}

// A job is tried again twice a second while its hand-over fails: its line is written once.
core::Esito ConsegnaMisuratore::nonConsegnato(const std::string& job, const std::string& causa) {
    if (job != ultimoNonConsegnato_) log("Invio file non riuscito: " + job + " - driver non avviato");
    ultimoNonConsegnato_ = job;
    riportaDaRiprovare(job, causa);
    return core::Esito::DaRiprovare;
}

// What the system said of the failed start, for a technician to act on.
std::string ConsegnaMisuratore::perche() const {
    const std::string said = ctx_.services.process.failureText();
    return said.empty() ? "motivo non indicato dal sistema" : said;
}

bool ConsegnaMisuratore::driverPrecedenteInCorso() {
    if (driverSenzaRisposta_ && !driverSenzaRisposta_->running()) driverSenzaRisposta_.reset();
    return driverSenzaRisposta_ != nullptr;
}

// A driver may still be writing its answer when it appears; right after it, its delete is tried
// again until the writer lets go, for a short while. Before a hand-over it is tried once: the
// job waits for a later pass rather than freezing every tick. False while an answer is there.
core::Task<bool> ConsegnaMisuratore::rimuoviRisposta(bool attendi) {
    platform::Files& files = ctx_.services.files;
    const std::string& output = cfg_.MF_File_Output;
    const std::int64_t start = ctx_.services.clock.nowHundredths();
    if (attendi) fine_.fraAlPiu(kAttesaRispostaBloccata + kPassoRiprova);
    // Right after an answer the file is there: delete first. Before a hand-over it is usually
    // not: look first. Either way one call in the usual case.
    const auto gone = [&] {
        return attendi ? files.remove(output) || !files.entryExists(output)
                       : !files.entryExists(output) || files.remove(output);
    };
    while (!gone()) {
        if (!attendi || ctx_.services.clock.nowHundredths() - start >= kAttesaRispostaBloccata) co_return false;
        co_await core::Attesa(ctx_.services.clock, kPassoRiprova);
    }
    co_return true;
}

// The answer is taken as soon as the folder watch sees it come; a change that brought none waits
// out the rest of its step, so the steps, and the time they add up to, stay what they were.
core::Task<bool> ConsegnaMisuratore::attendiOutputDriver() {
    platform::Files& files = ctx_.services.files;
    platform::Clock& clock = ctx_.services.clock;
    for (std::int16_t n = 0;; ++n) {
        passiAncora(kMaxAtteseOutput + 1 - n, kAttesaRispostaBloccata + kPassoRiprova);
        const std::int64_t fine = clock.nowHundredths() + cfg_.MF_Ritardo;
        do {
            co_await core::AttesaOCambio(clock, fine - clock.nowHundredths());
            if (files.fileExists(cfg_.MF_File_Output)) co_return true;
        } while (clock.nowHundredths() < fine);
        if (n >= kMaxAtteseOutput) co_return false;
    }
}

void ConsegnaMisuratore::riporta(const std::string& job, core::Risultato risultato, std::string dettaglio) {
    ctx_.diario.registra(kDispositivoMisuratore, job, risultato, std::move(dettaglio));
}

void ConsegnaMisuratore::riportaDaRiprovare(const std::string& job, std::string causa) {
    ctx_.diario.registraDaRiprovare(kDispositivoMisuratore, job, core::Risultato::NonConsegnato,
                                    std::move(causa));
}

core::Attesa ConsegnaMisuratore::passo() { return core::Attesa(ctx_.services.clock, cfg_.MF_Ritardo); }

// From this step on: `passi` wait steps at most, then `poi`.
void ConsegnaMisuratore::passiAncora(std::int64_t passi, std::int64_t poi) {
    fine_.fraAlPiu(passi * std::max<std::int64_t>(0, cfg_.MF_Ritardo) + poi);
}

// A line that cannot be written is lost; delivery goes on.
void ConsegnaMisuratore::log(const std::string& text) {
    if (!cfg_.MF_ChkLog) return;
    core::ScriviLog(ctx_.services.files, ctx_.services.clock, logMisuratore(ctx_.paths), text);
}

}  // namespace pontix::fiscal

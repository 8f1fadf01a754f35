#include "program/PollingCycle.h"

#include "core/Absorb.h"
#include "core/Task.h"
#include "courtesy/CanalePreconto.h"
#include "fiscal/CanaleMisuratore.h"

namespace pontix::program {

namespace {

// Held for the length of a tick, released however the tick ends.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
};

// A port text that is no number (such as "Ne01") gives nothing: the step waits for a number.
bool numeroPositivo(const Valore& value, platform::NumberFormat numbers) {
    switch (value.kind()) {
        case Valore::Kind::Number: return value.tenThousandths() > 0;
        case Valore::Kind::Whole: return false;
        case Valore::Kind::Text: break;
    }
    const auto number = core::parseNumber(value.rawText(), numbers);
    return number && *number > 0;
}

}  // namespace

PollingCycle::PollingCycle(Context& context, Routine lanciaFileDLY, core::InboxTransfer& transfer,
                           Routine lanciaFileRF)
    : ctx_(context),
      lanciaFileDLY_(std::move(lanciaFileDLY)),
      transfer_(transfer),
      lanciaFileRF_(std::move(lanciaFileRF)),
      corsie_(context.services.clock) {
    const struct {
        const char* nome;
        const char* passo;
        core::Task<> (PollingCycle::*guarda)();
    } kPassi[] = {
        {"passoDisplay", "Timer1_Timer: passoDisplay", &PollingCycle::passoDisplay},
        {"passoMisuratore", "Timer1_Timer: passoMisuratore", &PollingCycle::passoMisuratore},
        {"passoRicevute", "Timer1_Timer: passoRicevute", &PollingCycle::passoRicevute},
        {"passoPreconto", "Timer1_Timer: passoPreconto", &PollingCycle::passoPreconto},
    };
    for (const auto& p : kPassi) {
        corsie_.aggiungiCorsia(p.nome, [this, p] { return absorbTask(p.passo, (this->*p.guarda)()); },
                               kIntervalloPolling);
    }
}

void PollingCycle::Timer1_Timer() {
    if (busy_) return;
    const BusyFlag held(busy_);
    corsie_.giroCompleto();
}

core::Task<> PollingCycle::passoDisplay() {
    const Configurazione& cfg = ctx_.cfg;
    if (cfg.Display_Active && !cfg.Display_File.empty() && esiste(cfg.Display_File)) co_await lanciaFileDLY_();
}

core::Task<> PollingCycle::passoMisuratore() {
    const Configurazione& cfg = ctx_.cfg;
    if (!cfg.MF_Active || cfg.MF_File.empty() || !flagVero("MF_Vuoto")) co_return;
    // A stale answer of the driver must not confirm the next job; while it cannot be removed
    // the transfer waits.
    if (!cfg.MF_File_Output.empty() && esiste(cfg.MF_File_Output) &&
        !ctx_.services.files.remove(cfg.MF_File_Output))
        co_return;
    const std::string folder = ctx_.paths.programFolder;
    const std::string iniPath = cfg.IniPath;
    co_await transfer_.TrasferisciFile(folder + fiscal::kUscitaMisuratore, iniPath, folder + fiscal::kIngressoMisuratore,
                                       fiscal::kCodiceMisuratore);
    ctx_.ini.ScriviValore("MF_Vuoto", Valore::intero(true), iniPath);
}

core::Task<> PollingCycle::passoRicevute() {
    const Configurazione& cfg = ctx_.cfg;
    if (!cfg.RF_Active || !esiste(cfg.RF_File) || cfg.RF_Stampante.empty()) co_return;
    if (numeroPositivo(cfg.RF_Seriale, ctx_.numbers())) co_await lanciaFileRF_();
}

core::Task<> PollingCycle::passoPreconto() {
    const Configurazione& cfg = ctx_.cfg;
    if (!cfg.Cort_Active || !flagVero("Cort_Vuoto")) co_return;
    const std::string folder = ctx_.paths.programFolder;
    const std::string iniPath = cfg.IniPath;
    co_await transfer_.TrasferisciFile(folder + courtesy::kUscitaPreconto, iniPath, folder + courtesy::kIngressoPreconto,
                                       courtesy::kCodicePreconto);
    ctx_.ini.ScriviValore("Cort_Vuoto", Valore::intero(true), iniPath);
}

bool PollingCycle::flagVero(const char* key) { return ctx_.ini.LeggiFlag(key, ctx_.cfg.IniPath); }

bool PollingCycle::esiste(const std::string& path) { return ctx_.services.files.fileExists(path); }

}  // namespace pontix::program

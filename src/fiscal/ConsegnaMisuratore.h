#pragma once
// Hands one fiscal receipt to the fiscal printer's own software, by the configured protocol.
//
// A driver's answer confirms only its own job: no answer file is there when a driver is
// started, and MF_File is not written again while the driver of a dropped job may still be
// reading it. A job that cannot be handed over says so, and the transfer keeps it.
#include <cstdint>
#include <memory>
#include <string>

#include "core/Context.h"
#include "core/FineAlPiuTardi.h"
#include "core/Task.h"
#include "core/Trasferimento.h"
#include "fiscal/ConfigurazioneMisuratore.h"
#include "platform/Process.h"

namespace pontix::fiscal {

inline constexpr const char* kProtCasioDitron = "CASIO/DITRON - 24";
inline constexpr const char* kProtFPMate = "FPMate - 29";
inline constexpr const char* kProtOnda = "ONDA DRIVER - 91";
inline constexpr const char* kProtNucleo = "NUCLEO DRIVER - 93";
inline constexpr const char* kProtGlobe = "GLOBE DRIVER - 106";

// How long a driver's answer file may stay locked by its writer before it is left for the next
// hand-over to clear, in hundredths, and the step between two tries.
inline constexpr std::int64_t kAttesaRispostaBloccata = 500;
inline constexpr std::int16_t kPassoRiprova = 2;

// A driver's answer is looked for after each of 102 wait steps of `MF_Ritardo`; past the last
// the job is given up.
inline constexpr std::int16_t kMaxAtteseOutput = 101;

// The protocols whose hand-over waits on the driver in steps of `MF_Ritardo`.
bool attendeIlDriver(const std::string& prot);
// Whether a receipt of the protocol starts the driver program `MF_Driver` (the RCH drivers).
bool avviaIlDriver(const std::string& prot);

class ConsegnaMisuratore {
public:
    ConsegnaMisuratore(core::Context& context, const ConfigurazioneMisuratore& cfg)
        : ctx_(context), attuale_(cfg), fine_(context.services.clock) {}

    // One job file of the inbox; the caller deletes it afterwards unless it is to be retried.
    // Its waits suspend only the fiscal printer.
    core::Task<core::Esito> LanciaFileMF(std::string job);
    // Moves the lowest-numbered buffered receipt to folder\name, unless one is still waiting there.
    void PrelevaBuffer(const std::string& folder, const std::string& name);
    // How much longer the job in hand may take, in hundredths: its wait steps still to come at
    // the job's `MF_Ritardo`, and the removal of the driver's answer; 0 between jobs.
    std::int64_t attesaMassima() const { return fine_.rimasta(); }

private:
    core::Task<core::Esito> consegna(std::string job);
    core::Task<core::Esito> consegnaCasioDitron(std::string job);
    core::Esito consegnaFPMate(const std::string& job);
    core::Task<core::Esito> consegnaDriver(std::string job);
    core::Esito nonConsegnato(const std::string& job, const std::string& causa);
    bool driverPrecedenteInCorso();
    core::Task<bool> rimuoviRisposta(bool attendi);
    core::Task<bool> attendiOutputDriver();
    core::Attesa passo();
    void passiAncora(std::int64_t passi, std::int64_t poi = 0);
    void riporta(const std::string& job, core::Risultato risultato, std::string dettaglio = {});
    void riportaDaRiprovare(const std::string& job, std::string causa);
    std::string perche() const;
    void log(const std::string& text);

    core::Context& ctx_;
    // The device's settings, as the last load left them.
    const ConfigurazioneMisuratore& attuale_;
    // The settings of the job in hand, as they were when it began.
    ConfigurazioneMisuratore cfg_;
    // The driver of the last job dropped unanswered, while it may still be running.
    std::unique_ptr<platform::StartedProgram> driverSenzaRisposta_;
    // The job whose failed hand-over was logged last, so a retried job is logged once.
    std::string ultimoNonConsegnato_;
    core::FineAlPiuTardi fine_;
};

}  // namespace pontix::fiscal

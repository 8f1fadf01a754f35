#pragma once
// Hands one fiscal receipt to the fiscal printer's own software, by the configured protocol.
#include <cstdint>
#include <string>

#include "core/Context.h"

namespace pontix::fiscal {

inline constexpr const char* kProtCasioDitron = "CASIO/DITRON - 24";
inline constexpr const char* kProtFPMate = "FPMate - 29";
inline constexpr const char* kProtOnda = "ONDA DRIVER - 91";
inline constexpr const char* kProtNucleo = "NUCLEO DRIVER - 93";
inline constexpr const char* kProtGlobe = "GLOBE DRIVER - 106";

class FiscalDelivery {
public:
    explicit FiscalDelivery(core::Context& context) : ctx_(context) {}

    // One job file of the inbox; the caller deletes it afterwards.
    void LanciaFileMF(const std::string& job);
    // Moves the lowest-numbered buffered receipt to folder\name, unless one is still waiting there.
    void PrelevaBuffer(const std::string& folder, const std::string& name);

private:
    void consegnaCasioDitron(const std::string& job);
    void consegnaFPMate();
    void consegnaDriver(const std::string& job);
    bool attendiOutputDriver();
    void passo();
    void log(const std::string& text);

    core::Context& ctx_;
};

}  // namespace pontix::fiscal

#pragma once
// Module `Preconto`: the pre-bill dispatch by courtesy printer type, the four renderers and the
// choice of the system printer by its port.
#include <optional>
#include <string>
#include <string_view>

#include "core/Context.h"
#include "core/Task.h"
#include "courtesy/ConfigurazionePreconto.h"

namespace pontix::courtesy {

// The courtesy printer types that have a renderer (`Cort_Printer`).
inline constexpr const char* kTipoOlivetti = "OLIVETTI PRT100 NonFiscale";
inline constexpr const char* kTipoSamsung = "SAMSUNG";
inline constexpr const char* kTipoDpt282 = "DPT-282";
inline constexpr const char* kTipoUnipos = "UNIPOS TARVENIX";

// The logo a "SAMSUNG" pre-bill prints when "Logo BMP" is on, in Gestaro's folder.
inline constexpr const char* kFileLogo = "\\LogoCassa.bmp";

// The first installed printer on `port`, in the system's order; `exact` compares with case,
// otherwise capitals and small letters are one. Nothing when no printer is on that port.
std::optional<platform::InstalledPrinter> stampanteSullaPorta(platform::Printing& printer, const std::string& port,
                                                             bool exact);

class Preconto {
public:
    Preconto(core::Context& context, const ConfigurazionePreconto& cfg) : ctx_(context), cfg_(cfg) {}

    // Hands the job to the renderer of `Cort_Printer`; a type with no renderer prints nothing.
    // Nothing it meets goes further: the transfer deletes the job afterwards in any case.
    core::Task<> LanciaFileCort(std::string job);

    // Each reads the job whole before it prints, so the file is never left open; true only when
    // the printer (or the line) took the whole pre-bill, so the history never calls a refused
    // one printed.
    bool Preconto_SAMSUNG(const std::string& job);
    // A long pre-bill prints a page at a time, the other devices going on between pages.
    core::Task<bool> Preconto_OLIVETTI(std::string job);
    core::Task<bool> Preconto_UNIPOS(std::string job);
    // On its serial line it gives the other devices their turn while the line takes the bytes.
    core::Task<bool> Preconto_DPT282(std::string job);

    // Makes the first installed printer on `port` (in the system's order) the current one;
    // `exact` compares with case, otherwise capitals and small letters are one.
    bool SelezionaStampantePorta(const std::string& port, bool exact);

private:
    void riporta(const std::string& job, std::string_view tipo, bool stampato);

    // The printer the renderer looked for on its port, for the job's report.
    struct Selezione {
        std::string porta;
        bool trovata;
    };
    core::Context& ctx_;
    const ConfigurazionePreconto& cfg_;
    std::optional<Selezione> selezione_;  // none: the pre-bill went to no system printer
};

}  // namespace pontix::courtesy

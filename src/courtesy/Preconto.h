#pragma once
// Module `Preconto`: the pre-bill dispatch by courtesy printer type, the four renderers and the
// choice of the system printer by its port.
#include <string>

#include "core/Context.h"
#include "core/Task.h"
#include "courtesy/ConfigurazionePreconto.h"

namespace pontix::courtesy {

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
    core::Context& ctx_;
    const ConfigurazionePreconto& cfg_;
};

}  // namespace pontix::courtesy

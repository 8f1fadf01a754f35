#pragma once
// The two layouts of a receipt file: the two-copy receipt of the TM-L90 and KUBE printers, in
// blocks of item rows under two header blocks, and the slip of the TM-U295, 41 lines a job.
// Both print fields already read; each answers false at the first operation the printer
// refuses, after which it prints nothing more.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/Task.h"
#include "platform/Clock.h"
#include "platform/Printing.h"

namespace pontix::receipt {

// One setting of the printer's state, or a text printed as part of the settings.
struct Impostazione {
    enum class Tipo { Dimensione, Carattere, Grassetto, Testo };
    Tipo tipo;
    double dimensione = 0;
    const char* testo = "";
    // Made only in the jobs of the second and third block.
    bool soloDopoIlPrimoBlocco = false;
};

// What tells the two printers of the two-copy layout apart.
struct Profilo {
    std::span<const Impostazione> inizioPagina;
    std::span<const Impostazione> primaIntestazione1;  // in both copies
    std::span<const Impostazione> primaIntestazione2PrimaCopia;
    std::span<const Impostazione> primaIntestazione2SecondaCopia;
    int separatorePrimoBlocco;  // line ends between the copies, in the job of the first block
    int separatoreAltriBlocchi;
};

const Profilo& profiloTML90();
const Profilo& profiloKUBE();

// A receipt sorted into its parts and padded to its fixed heights, as it is printed.
struct Ricevuta {
    std::string intestazione1;
    std::string intestazione2;
    std::array<std::string, 3> blocchi;
    std::string riempimento;  // printed below the last block only
    int numeroBlocchi = 1;
};

Ricevuta componiRicevuta(const std::vector<std::string>& campi);

// Each prints a page at a time, giving the others their turn between pages (the slip: between
// its jobs too); the caller holds the printers meanwhile.
core::Task<bool> stampaDueCopie(platform::Clock& clock, platform::Printing& printer, const Ricevuta& ricevuta,
                                const Profilo& profilo);
core::Task<bool> stampaSlip(platform::Clock& clock, platform::Printing& printer, const std::vector<std::string>& campi);

inline constexpr int kRigheSlip = 41;

}  // namespace pontix::receipt

#pragma once
// The receipt file at `RF_File`, printed on the receipt printer in the layout of its model and
// then deleted. A file whose printing failed is set aside beside `RF_File` once, and never
// printed again from the start.
#include <optional>
#include <string>

#include "core/Context.h"
#include "core/Task.h"
#include "receipt/ConfigurazioneRicevute.h"

namespace pontix::receipt {

inline constexpr const char* kStampanteTML90 = "EPSON TM-L90 Receipt";
inline constexpr const char* kStampanteKUBE = "Custom KUBE Ric. Fisc. [A]";
inline constexpr const char* kStampanteTMU295 = "EPSON TM-U295 Slip";

// `RF_File` with this after it: the file taken for printing, out of its writer's way.
inline constexpr const char* kSuffissoInStampa = ".in stampa";
// `RF_File` with this, a number and ".txt" after it: a file that did not print.
inline constexpr const char* kSuffissoNonStampato = ".non stampato ";

// Whether the name is one of the three printer models, which alone print a receipt file.
bool modelloDiRicevute(const std::string& stampante);

// Makes the first installed printer of exactly that name current; none leaves it as it was.
// False when there was none.
bool SelezionaStampante(platform::Printing& printer, const std::string& nome);

struct Modello;

class ConsegnaRicevute {
public:
    ConsegnaRicevute(core::Context& context, const ConfigurazioneRicevute& cfg) : ctx_(context), cfg_(cfg) {}

    // A long receipt prints a page at a time, the other devices going on between pages; one
    // that would print meanwhile waits until it is done (core/Stampante.h).
    core::Task<> LanciaFileRF();
    // The last look found `RF_File` held by its writer: it is tried again on the fallback's pace.
    bool lasciato() const { return lasciato_; }

private:
    // The print jobs it took; nothing when it did not print.
    core::Task<std::optional<int>> stampaFile(const Modello& modello, const std::string& file);
    std::string accantona(const ConfigurazioneRicevute& cfg, const std::string& file);
    void riporta(const ConfigurazioneRicevute& cfg, core::Risultato risultato, std::string dettaglio);

    core::Context& ctx_;
    const ConfigurazioneRicevute& cfg_;
    bool lasciato_ = false;
};

}  // namespace pontix::receipt

#pragma once
// The courtesy printer outside of pre-bills: its type list, its settings taken over from
// Gestaro at start-up, and the test print of button `Command1`.
#include <optional>
#include <string>
#include <vector>

#include "core/Context.h"

namespace pontix::courtesy {

struct ChiaveCortesia;

class CourtesySettings {
public:
    explicit CourtesySettings(core::Context& context) : ctx_(context) {}

    void Cort_StartUP_Valori();
    void Cort_StartUP_Gestaro();
    // The pre-bill printer's part of `CaricaConfigurazione` and `SalvaConfigurazione`.
    void carica(std::vector<std::string>& avvisi);
    void salva();
    // Sends the test text to the courtesy serial port, whatever the printer type.
    void Command1_Click();

private:
    void scriviChiave(const ChiaveCortesia& chiave);
    // The failure's description, or nothing when the test text went out whole.
    std::optional<std::string> stampaDiProva();

    core::Context& ctx_;
};

}  // namespace pontix::courtesy

#pragma once
#include <string>

#include "core/Context.h"
#include "core/FineAlPiuTardi.h"
#include "display/ConfigurazioneDisplay.h"
#include "core/Task.h"

namespace pontix::display {

struct Modello;  // a display model's framing and port handling

// The display file's name while it is being shown: out of the way of Gestaro's next text.
inline constexpr const char* kSuffissoInMostra = ".in mostra";

// Shows the display file on the customer display: each line framed for the display model,
// written to the display's port, the file deleted, then the display delay.
class ConsegnaDisplay {
public:
    ConsegnaDisplay(core::Context& context, const ConfigurazioneDisplay& cfg)
        : ctx_(context), cfg_(cfg), fine_(context.services.clock) {}

    // The delay after the text holds back only the display.
    core::Task<> LanciaFileDLY();
    // The last text looked at is still waiting where Gestaro put it (its writer held it, or it
    // went back): it is tried again on the fallback's pace.
    bool lasciato() const { return lasciato_; }
    // How much longer the text in hand may take, in hundredths: what is left of its delay.
    std::int64_t attesaMassima() const { return fine_.rimasta(); }

private:
    core::Task<> mostraFile(const Modello& modello);
    core::Task<platform::Written> scriviTesto(std::string bytes);
    static std::string righeIncorniciate(const Modello& modello, const std::string& contenuto);
    void apriSeChiusa();
    bool riprendiTestoLasciato(const std::string& inMostra);
    void rimettiAlSuoPosto(const std::string& inMostra, const std::string& file);

    core::Context& ctx_;
    const ConfigurazioneDisplay& cfg_;
    // A display without a port is told once, not at every tick its text waits.
    bool senzaPortaDetto_ = false;
    bool lasciato_ = false;
    core::FineAlPiuTardi fine_;
};

}  // namespace pontix::display

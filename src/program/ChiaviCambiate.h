#pragma once
// What a save, or the start-up routines, changed in the program's settings file, for the log:
// each key of the key table whose value is not what it was, with what it held and what it holds;
// a secret one by its name alone. And what the window and the log say of a save.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ChiaviIni.h"
#include "core/Context.h"

namespace pontix::program {

struct ChiaveCambiata {
    std::string nome;
    std::optional<std::string> prima;  // nothing: the key was not there
    std::optional<std::string> dopo;
};

// Between two states of the file (its bytes), in the order of `chiavi`; each key once.
std::vector<ChiaveCambiata> chiaviCambiate(std::string_view prima, std::string_view dopo,
                                           std::span<const core::ChiaveIni> chiavi);
// `Display_COM "3" -> "5", MF_Driver (assente) -> "", FTP_Pw (riservata)`; "nessuna chiave
// cambiata" when there is none.
std::string testoChiaviCambiate(const std::vector<ChiaveCambiata>& cambiate);

// The program's settings file as it was when this was made, to tell afterwards what changed
// since and whether every write went.
class PrimaDelCambio {
public:
    explicit PrimaDelCambio(core::Context& ctx);
    // Against the file as it is now.
    std::vector<ChiaveCambiata> cambiate() const;
    // No write to any INI file has been refused since.
    bool tuttoScritto() const;

private:
    core::Context& ctx_;
    std::string bytes_;
    std::size_t rifiutate_;
};

// Beside the window's buttons: "Configurazione salvata alle 10:22:05", or that it was not.
std::string notaDiSalvataggio(bool salvata, const platform::Clock::LocalTime& quando);
// The log's line of a save: what it changed, and whether the file took it.
std::string rigaSalvataggio(bool salvata, const PrimaDelCambio& prima);
// The log's line of what the start-up routines changed (above all a device switched off by
// Gestaro's settings); nothing when they changed nothing. The protected passwords are left out:
// their protected form is new at every start, whatever the password.
std::optional<std::string> rigaAvvio(const PrimaDelCambio& prima);

}  // namespace pontix::program

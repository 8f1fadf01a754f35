/*
 * Compares two byte snapshots of the settings file key by key and words the differences for the
 * log. A PrimaDelCambio takes the first snapshot, and the count of refused writes, when it is
 * constructed, so it has to exist before the writes it is to report. The second snapshot is read
 * afresh each time cambiate() is called. The save line and the start-up line both pass through
 * testoChiaviCambiate, which withholds reserved values.
 */
#include "program/ChiaviCambiate.h"

#include <algorithm>
#include <cstdio>

#include "core/ChiaviRiservate.h"
#include "core/IniDocument.h"
#include "core/ProfileStore.h"
#include "platform/AsciiCase.h"
#include "program/Dispositivi.h"

namespace pontix::program {

namespace {

std::string shown(const std::optional<std::string>& value) {
    return value ? std::string("\"") + *value + "\"" : std::string("(assente)");
}

// A read that yields nothing becomes empty text, so the comparison still runs instead of failing.
std::string fileDelle(core::Context& ctx) { return ctx.services.files.readAll(ctx.cfg.IniPath).value_or(""); }

}  // namespace

std::vector<ChiaveCambiata> chiaviCambiate(std::string_view prima, std::string_view dopo,
                                           std::span<const core::ChiaveIni> chiavi) {
    std::vector<ChiaveCambiata> cambiate;
    for (const core::ChiaveIni& chiave : chiavi) {
        const std::string_view nome = chiave.nome;
        // Names match without regard to case: "Cort_Active" is the key "CORT_Active" writes.
        const bool giaVista = std::any_of(cambiate.begin(), cambiate.end(), [&](const ChiaveCambiata& c) {
            return platform::equalsIgnoringCase(c.nome, nome);
        });
        // Looking only among the changed keys is enough: a repeated key that has not changed
        // compares equal again and adds nothing.
        if (giaVista) continue;
        auto before = core::IniDocument::lookup(prima, core::kSezioneValori, nome);
        auto after = core::IniDocument::lookup(dopo, core::kSezioneValori, nome);
        // The optionals are compared, not just their text, so a key that was absent and is now
        // present but empty counts as changed.
        if (before != after) cambiate.push_back({std::string(nome), std::move(before), std::move(after)});
    }
    return cambiate;
}

std::string testoChiaviCambiate(const std::vector<ChiaveCambiata>& cambiate) {
    if (cambiate.empty()) return "nessuna chiave cambiata";
    std::string text;
    for (const ChiaveCambiata& c : cambiate) {
        if (!text.empty()) text += ", ";
        text += c.nome;
        // The skip comes before either value is appended: past this point both would go into the
        // log in clear.
        if (core::chiaveRiservata(c.nome)) {
            text += " (riservata)";
            continue;
        }
        text += ' ';
        text += shown(c.prima);
        text += " -> ";
        text += shown(c.dopo);
    }
    return text;
}

PrimaDelCambio::PrimaDelCambio(core::Context& ctx)
    : ctx_(ctx), bytes_(fileDelle(ctx)), rifiutate_(ctx.ini.refusedWrites()) {}

std::vector<ChiaveCambiata> PrimaDelCambio::cambiate() const {
    return chiaviCambiate(bytes_, fileDelle(ctx_), chiaviIni());
}

bool PrimaDelCambio::tuttoScritto() const { return ctx_.ini.refusedWrites() == rifiutate_; }

std::string notaDiSalvataggio(bool salvata, const platform::Clock::LocalTime& t) {
    // "10:22:05" takes eight characters and the terminator; snprintf cuts off whatever would not
    // fit.
    char ora[16];
    std::snprintf(ora, sizeof ora, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return salvata ? std::string("Configurazione salvata alle ") + ora
                   : std::string("NON salvata alle ") + ora + ": _Pontix.ini non scrivibile";
}

std::string rigaSalvataggio(bool salvata, const PrimaDelCambio& prima) {
    const std::string cambiate = testoChiaviCambiate(prima.cambiate());
    return salvata ? "Configurazione salvata: " + cambiate
                   : "Configurazione non salvata, _Pontix.ini non scrivibile: " + cambiate;
}

std::optional<std::string> rigaAvvio(const PrimaDelCambio& prima) {
    std::vector<ChiaveCambiata> cambiate = prima.cambiate();
    // Removed before the emptiness test, so a start that changed reserved keys alone gives no line
    // at all.
    std::erase_if(cambiate, [](const ChiaveCambiata& c) { return core::chiaveRiservata(c.nome); });
    if (cambiate.empty()) return std::nullopt;
    return "Avvio: chiavi cambiate: " + testoChiaviCambiate(cambiate);
}

}  // namespace pontix::program

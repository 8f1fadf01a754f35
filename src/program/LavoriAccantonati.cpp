#include "program/LavoriAccantonati.h"

#include "program/Dispositivi.h"

#include "core/Percorsi.h"
#include "core/Trasferimento.h"
#include "core/WhileRunning.h"

namespace pontix::program {

namespace {

using core::Ritorno;

// How a set-aside job of that device goes back to its outbox; nullptr when it does not.
const Ritorno* ritornoDi(const core::DescrizioneDispositivo* dispositivo) {
    if (dispositivo == nullptr || core::cartellaDiUscita(*dispositivo) == nullptr) return nullptr;
    return dispositivo->ritorno;
}

}  // namespace

std::optional<std::string> LavoriAccantonati::cartella(const VoceStorico& voce) const {
    const auto path = percorsoAccantonato(voce);
    if (!path) return std::nullopt;
    const std::string folder = core::cartellaDi(ctx_.paths.programFolder + "\\" + *path);
    if (!ctx_.services.files.folderExists(folder)) return std::nullopt;
    return folder;
}

bool LavoriAccantonati::apriCartella(std::uint64_t numero) {
    const VoceStorico* voce = storico_.voce(numero);
    if (voce == nullptr) return false;
    const auto folder = cartella(*voce);
    if (!folder) return false;
    ctx_.services.shell.openFolder(*folder);
    return true;
}

bool LavoriAccantonati::rimandabile(const VoceStorico& voce) const {
    if (voce.rimandato || ritornoDi(voce.lavoro.dispositivo) == nullptr) return false;
    const auto path = percorsoAccantonato(voce);
    return path && ctx_.services.files.fileExists(ctx_.paths.programFolder + "\\" + *path);
}

// The question dispatches messages while it is open: a second click meanwhile asks nothing, and
// the entry is looked at again after the answer, as a tick may have moved the history on.
bool LavoriAccantonati::rimanda(std::uint64_t numero) {
    if (chiedendo_) return false;
    const VoceStorico* voce = storico_.voce(numero);
    if (voce == nullptr || !rimandabile(*voce)) return false;
    bool si = false;
    {
        const core::WhileRunning asking(chiedendo_);
        si = chiedi(*voce);
    }
    voce = storico_.voce(numero);
    if (!si || voce == nullptr || !rimandabile(*voce)) return false;
    return sposta(*voce);
}

bool LavoriAccantonati::chiedi(const VoceStorico& voce) {
    const Ritorno& r = *ritornoDi(voce.lavoro.dispositivo);
    const std::string text = "Rimandare " + voce.lavoro.file + " " + r.aChi + "?\r\n\r\n" + r.avvertenza;
    return ctx_.services.messages.show(text, platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes;
}

// Into the outbox under a name that replaces nothing waiting there; the entry it came from
// learns of it through the history.
bool LavoriAccantonati::sposta(const VoceStorico& voce) {
    platform::Files& files = ctx_.services.files;
    const std::string path = *percorsoAccantonato(voce);
    const std::string outbox = ctx_.paths.programFolder + core::cartellaDiUscita(*voce.lavoro.dispositivo);
    if (!files.folderExists(outbox)) files.createFolder(outbox);
    const std::string target = core::nomeLiberoIn(files, outbox, voce.lavoro.file);
    if (!files.rename(ctx_.paths.programFolder + "\\" + path, target)) {
        ctx_.services.messages.show("Errore: " + voce.lavoro.file + " non rimandato, resta in " + path,
                                    platform::MessageButtons::Ok, platform::MessageIcon::Error);
        return false;
    }
    const core::DescrizioneDispositivo& dispositivo = *voce.lavoro.dispositivo;  // the history may drop the entry it records
    ctx_.diario.registra(dispositivo, target, core::Risultato::Rimandato, "da " + path);
    return true;
}

}  // namespace pontix::program

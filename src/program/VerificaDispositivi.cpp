/*
 * Gathers the device checks in one core::Verifica and turns the finished record into text.
 * verificaDispositivi opens a group, then lets the helpers and the device itself add their checks,
 * so the order of the calls gives the order of the report. A failed check does not end the run: it
 * is recorded and the next one follows. esitoVerifica and testoVerifica only read the record, so
 * they can be called again without testing anything anew.
 */
#include "program/VerificaDispositivi.h"

#include "core/Impostazioni.h"
#include "core/Version.h"
#include "program/StoricoLavori.h"

namespace pontix::program {

namespace {

constexpr const char* kCreaCartelleDiLavoro = "Avviare Pontix: crea le sue cartelle di lavoro a ogni avvio";

// Records two checks when the folder is there and one when it is not: without the folder the
// function returns before looking for _Local.ini, so one wrong setting is not reported twice.
void verificaGestaro(core::Verifica& verifica, const core::Configurazione& cfg, platform::Files& files) {
    const std::string nome = core::kSettaggiComeGestaro;
    const std::string correggi =
        "Correggere \"Cartella di Lavoro Gestaro\" con la cartella di Gestaro che contiene _Local.ini, oppure togliere "
        "\"" + nome + "\" e impostare i dispositivi nella finestra";
    if (!files.folderExists(cfg.GestaroFolder)) {
        verifica.fallito(nome + ": cartella di Gestaro " + cfg.GestaroFolder + " non trovata", correggi);
        return;
    }
    verifica.riuscito(nome + ": cartella di Gestaro " + cfg.GestaroFolder + " presente");
    if (files.fileExists(cfg.GestaroIni)) {
        verifica.riuscito(nome + ": " + cfg.GestaroIni + " presente");
    } else {
        verifica.fallito(nome + ": _Local.ini non trovato in " + cfg.GestaroFolder,
                         correggi + ": senza _Local.ini nessuna impostazione viene presa da Gestaro");
    }
}

void verificaPontix(core::Verifica& verifica, core::Context& ctx, const std::vector<std::string>& avvisi) {
    platform::Files& files = ctx.services.files;
    const std::string& cartella = ctx.paths.programFolder;
    verifica.gruppo(kNomeProgramma);
    verifica.cartella("Cartella del programma", cartella);
    if (files.fileExists(ctx.cfg.IniPath)) {
        verifica.riuscito("Impostazioni: " + ctx.cfg.IniPath + " presente");
    } else {
        // The blank after \xE8 ends the escape: a hex digit right behind it would be read as part
        // of the same character.
        verifica.fallito("Impostazioni: " + ctx.cfg.IniPath + " non trovato",
                         "Pontix lo crea al primo avvio; senza, ogni dispositivo \xE8 spento: impostare i dispositivi "
                         "nella finestra e salvare");
    }
    verifica.spazioLibero("Disco del programma", cartella);
    if (ctx.cfg.Gestaro_Setting) verificaGestaro(verifica, ctx.cfg, files);
    // A notice is entered as a check that has already failed, with the window as its remedy.
    for (const std::string& avviso : avvisi)
        verifica.fallito("Impostazioni: " + avviso, "Correggere il valore nella finestra di Pontix e salvare");
}

// A device's outbox and inbox, below the program folder.
void verificaCartelleDiLavoro(core::Verifica& verifica, const core::Context& ctx,
                              const core::DescrizioneDispositivo& descrizione) {
    for (const core::CartellaDispositivo& c : descrizione.cartelle) {
        const char* cosa = c.ruolo == core::RuoloCartella::Uscita ? "Cartella dei lavori di Gestaro"
                                                                  : "Cartella dei lavori in consegna";
        // The two parts are joined with nothing between them, so the separator has to come from
        // the folder or from the name.
        verifica.cartella(cosa, ctx.paths.programFolder + c.nome, kCreaCartelleDiLavoro);
    }
}

}  // namespace

core::Verifica verificaDispositivi(core::Context& ctx, const DispositiviAlLavoro& dispositivi,
                                   const std::vector<std::string>& avvisi, core::ProvaPorta provaPorta) {
    core::Verifica verifica(ctx, std::move(provaPorta));
    verificaPontix(verifica, ctx, avvisi);
    for (const std::unique_ptr<core::Dispositivo>& d : dispositivi) {
        // Asked once and kept: no value skips the device, and a value goes into the group's title,
        // which for the receipt printer is its RF_Stampante.
        const auto inUso = d->inUso();
        if (!inUso) continue;
        verifica.gruppo(nomeDispositivo(&d->descrizione()) + " (" + *inUso + ")");
        verificaCartelleDiLavoro(verifica, ctx, d->descrizione());
        d->verifica(verifica);
    }
    return verifica;
}

// One failure takes the singular: 1 out of 17 gives "1 verifica non riuscita su 17".
std::string esitoVerifica(const core::Verifica& verifica) {
    const int falliti = verifica.falliti(), totale = verifica.totale();
    if (falliti == 0) return "Tutte le " + std::to_string(totale) + " verifiche riuscite";
    return std::to_string(falliti) + (falliti == 1 ? " verifica non riuscita" : " verifiche non riuscite") + " su " +
           std::to_string(totale);
}

std::string testoVerifica(const core::Verifica& verifica, const std::string& descrizione,
                          const platform::Clock::LocalTime& quando) {
    std::string text = std::string(kTitoloVerifica) + "\r\n" + descrizione + "\r\n" + testoOra(quando) + "\r\n" +
                       esitoVerifica(verifica) + "\r\n";
    for (const core::GruppoControlli& gruppo : verifica.gruppi()) {
        text += "\r\n" + gruppo.titolo + "\r\n";
        for (const core::Controllo& c : gruppo.controlli) {
            text += std::string("  ") + (c.riuscito ? kSegnoRiuscito : kSegnoFallito) + "  " + c.voce + "\r\n";
            // Six blanks put the remedy under the text of its check: two blanks, the two letters
            // of the mark and two more blanks come before that text.
            if (!c.riuscito) text += "      Cosa fare: " + c.rimedio + "\r\n";
        }
    }
    return text;
}

}  // namespace pontix::program

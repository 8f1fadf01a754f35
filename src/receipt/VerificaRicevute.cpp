// What a receipt file needs: a printer name that is one of the models, installed under that
// name, a port number, and the folder of the receipt file, where it is renamed while it prints.
#include "core/Verifica.h"
#include "receipt/ConsegnaRicevute.h"
#include "receipt/DispositivoRicevute.h"
#include "receipt/ModuloRicevute.h"

namespace pontix::receipt {

void DispositivoRicevute::verifica(core::Verifica& verifica) const {
    const ConfigurazioneRicevute& cfg = cfg_;
    if (!cfg.RF_Active) return;
    const std::string stampante = campi::RF_Printer.label;
    if (verifica.impostato(stampante, cfg.RF_Stampante, "Scegliere in \"Stampante\" la stampante delle ricevute")) {
        if (!modelloDiRicevute(cfg.RF_Stampante))
            verifica.fallito(stampante + " \"" + cfg.RF_Stampante + "\": non \xE8 un modello di ricevute, il file non viene stampato",
                             std::string("La stampante deve chiamarsi \"") + kStampanteTML90 + "\", \"" + kStampanteKUBE +
                                 "\" o \"" + kStampanteTMU295 + "\": installarla con il suo nome e sceglierla");
        verifica.stampante(stampante, cfg.RF_Stampante, "senza, le ricevute vanno sulla stampante predefinita di Windows");
    }
    const std::string porta = std::string(campi::RF_COM.label) + " \"" + cfg.RF_Seriale.toText(ctx_.numbers()) + "\"";
    if (portaNumerata(cfg.RF_Seriale, ctx_.numbers())) {
        verifica.riuscito(porta);
    } else {
        verifica.fallito(porta + ": non \xE8 un numero maggiore di 0, il file non viene mai stampato",
                         "Indicare in \"COM\" il numero della porta della stampante (es. 1)");
    }
    if (verifica.impostato(campi::RF_File.label, cfg.RF_File,
                           "Indicare in \"File\" il file che Gestaro scrive per la stampante delle ricevute"))
        verifica.cartellaDelFile(campi::RF_File.label, cfg.RF_File);
}

}  // namespace pontix::receipt

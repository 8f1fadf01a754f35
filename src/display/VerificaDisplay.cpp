// What a display text needs: a model the program frames for, the folder of the display file,
// and the port, which must open with the display's settings.
#include "core/Verifica.h"
#include "display/DispositivoDisplay.h"
#include "display/ModelliDisplay.h"

namespace pontix::display {

void DispositivoDisplay::verifica(core::Verifica& verifica) const {
    const ConfigurazioneDisplay& cfg = cfg_;
    if (!cfg.Display_Active) return;
    const std::string tipo = std::string(campi::DLY_Type.label) + " \"" + cfg.Display_Type + "\"";
    if (modelloDi(cfg.Display_Type) != nullptr) {
        verifica.riuscito(tipo);
    } else {
        verifica.fallito(tipo + ": nessun modello di display, i testi non vengono mostrati",
                         "Scegliere in \"Tipo\" il modello del display e salvare");
    }
    const std::string file = campi::DLY_File.label;
    if (verifica.impostato(file, cfg.Display_File,
                           "Indicare in \"File\" il file che Gestaro scrive per il display (es. C:\\Pontix\\Display.txt)"))
        verifica.cartellaDelFile(file, cfg.Display_File);
    verifica.porta(campi::DLY_com.label, core::Valore::testo(cfg.Display_COM),
                   cfg.Display_Parametri);
}

}  // namespace pontix::display

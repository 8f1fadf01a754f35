// What a pre-bill needs for its printer type: the system printer installed on the courtesy port
// (found as the renderer finds it), or the courtesy serial port opening with its settings; the
// logo a "SAMSUNG" pre-bill prints; Gestaro letting the transfers go.
#include "core/Verifica.h"
#include "courtesy/ChiaviPreconto.h"
#include "courtesy/DispositivoPreconto.h"
#include "courtesy/FormatiPreconto.h"
#include "courtesy/Preconto.h"

namespace pontix::courtesy {

namespace {

// How each type reaches its printer: by the port's name, strict and compared exactly, or free
// and compared without regard to case; or on the serial line.
struct Tipo {
    const char* nome;
    bool sullaLinea;
    bool esatto;
    bool logo;          // prints the logo while "Logo BMP" is on
    const char* senza;  // what becomes of a pre-bill without a printer on the port
};

constexpr const char* kSullaPredefinita = "senza, il preconto va sulla stampante predefinita di Windows";
constexpr Tipo kTipi[] = {
    {kTipoOlivetti, false, false, false, kSullaPredefinita},
    {kTipoSamsung, false, true, true, "senza, il preconto non viene stampato (\"Stampante NON trovata\")"},
    {kTipoDpt282, true, true, false, ""},
    {kTipoUnipos, false, false, false, kSullaPredefinita},
};

const Tipo* tipoDi(const std::string& stampante) {
    for (const Tipo& t : kTipi)
        if (stampante == t.nome) return &t;
    return nullptr;
}

void verificaStampanteSullaPorta(core::Verifica& verifica, const ConfigurazionePreconto& cfg, const Tipo& tipo) {
    core::Context& ctx = verifica.context();
    const std::string porta =
        tipo.esatto ? strictPortName(cfg.Cort_Com, ctx.numbers()) : freePortName(cfg.Cort_Com, ctx.numbers());
    const std::string cosa = std::string(campi::Cort_COM.label) + ": ";
    if (const auto trovata = stampanteSullaPorta(ctx.services.printer, porta, tipo.esatto)) {
        verifica.riuscito(cosa + "stampante \"" + trovata->DeviceName + "\" installata sulla porta " + porta);
        return;
    }
    verifica.fallito(cosa + "nessuna stampante installata sulla porta " + porta,
                     "Installare la stampante di cortesia sulla porta " + porta +
                         " (Propriet\xE0 stampante > Porte), oppure correggere \"COM\"; " + tipo.senza);
}

}  // namespace

void DispositivoPreconto::verifica(core::Verifica& verifica) const {
    const ConfigurazionePreconto& cfg = cfg_;
    if (!cfg.Cort_Active) return;
    const std::string stampante = std::string(campi::Cort_Printer.label) + " \"" + cfg.Cort_Printer + "\"";
    const Tipo* tipo = tipoDi(cfg.Cort_Printer);
    if (tipo == nullptr) {
        verifica.fallito(stampante + ": nessun tipo di stampante di cortesia, i preconti non vengono stampati",
                         "Scegliere in \"Stampante\" il tipo della stampante di cortesia e salvare");
    } else {
        verifica.riuscito(stampante);
        if (tipo->sullaLinea) {
            verifica.porta(campi::Cort_COM.label, cfg.Cort_Com, cfg.Cort_Sett);
        } else {
            verificaStampanteSullaPorta(verifica, cfg, *tipo);
        }
        if (tipo->logo && cfg.Cort_Logo)
            verifica.presente(campi::Cort_Logo.label, ctx_.cfg.GestaroFolder + kFileLogo,
                              "Mettere il logo LogoCassa.bmp nella cartella di Gestaro, oppure togliere \"Logo BMP\"");
    }
    verifica.flagDiGestaro(kCort_Vuoto, "la stampante di cortesia");
}

}  // namespace pontix::courtesy

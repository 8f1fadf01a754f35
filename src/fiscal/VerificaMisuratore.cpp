// What a receipt needs for its protocol: the files it is handed over through and their folders,
// the driver program a receipt starts, the fiscal log's folder while the log is on, and Gestaro
// letting the transfers go.
#include "core/Verifica.h"
#include "fiscal/ChiaviMisuratore.h"
#include "fiscal/ConsegnaMisuratore.h"
#include "fiscal/DispositivoMisuratore.h"
#include "fiscal/DriverCommand.h"

namespace pontix::fiscal {

namespace {

void verificaDriver(core::Verifica& verifica, const ConfigurazioneMisuratore& cfg) {
    if (verifica.impostato(campi::MF_FileOutput.label, cfg.MF_File_Output,
                           "Indicare in \"File Output\" il file con cui il driver conferma lo scontrino"))
        verifica.cartellaDelFile(campi::MF_FileOutput.label, cfg.MF_File_Output);
    // Started as the delivery starts it: the program split from its arguments.
    const std::string programma = splitDriverCommand(cfg.MF_Driver).program;
    const std::string rimedio =
        "Installare il driver del misuratore in quel percorso, oppure correggerlo: con \"Settaggi come Gestaro\" "
        "viene da MF_FILE_DRIVER di Gestaro, altrimenti dalla chiave MF_Driver di _Pontix.ini";
    if (verifica.impostato(campi::MF_Driver.label, programma, rimedio))
        verifica.presente(campi::MF_Driver.label, programma, rimedio);
}

void verificaFPMate(core::Verifica& verifica, const ConfigurazioneMisuratore& cfg, const std::string& gestaro) {
    verifica.cartella("Cartella di FPMate", gestaro + "\\Epson",
                      "Controllare che FPMate sia installato e che \"Cartella di Lavoro Gestaro\" sia giusta: "
                      "lo scontrino va in " + gestaro + "\\Epson\\Scontr.xml");
    if (cfg.MF_Buffer) {
        verifica.cartella("Cartella del buffer", gestaro + "\\_Buffer",
                          "Gestaro scrive qui gli scontrini quando \"Buffer\" \xE8 attivo: controllare la cartella di "
                          "Gestaro, oppure togliere \"Buffer\"");
    } else {
        verifica.cartellaDelFile(campi::MF_File.label, cfg.MF_File);
    }
}

}  // namespace

void DispositivoMisuratore::verifica(core::Verifica& verifica) const {
    const ConfigurazioneMisuratore& cfg = cfg_;
    if (!cfg.MF_Active) return;
    const std::string protocollo = std::string(campi::MF_Protocol.label) + " \"" + cfg.MF_Prot + "\"";
    const bool conosciuto = attendeIlDriver(cfg.MF_Prot) || cfg.MF_Prot == kProtFPMate;
    if (conosciuto) {
        verifica.riuscito(protocollo);
    } else {
        verifica.fallito(protocollo + ": nessun protocollo, gli scontrini non vengono consegnati",
                         "Scegliere in \"Protocollo\" quello del misuratore e salvare");
    }
    // Without it the fiscal printer's step never runs.
    const bool file = verifica.impostato(campi::MF_File.label, cfg.MF_File,
                                         "Indicare in \"File Scontrino\" il file attraverso cui il misuratore riceve "
                                         "gli scontrini");
    if (file && (cfg.MF_Prot == kProtCasioDitron || avviaIlDriver(cfg.MF_Prot)))
        verifica.cartellaDelFile(campi::MF_File.label, cfg.MF_File);
    if (avviaIlDriver(cfg.MF_Prot)) verificaDriver(verifica, cfg);
    if (file && cfg.MF_Prot == kProtFPMate) verificaFPMate(verifica, cfg, ctx_.cfg.GestaroFolder);
    if (cfg.MF_ChkLog)
        verifica.cartella("Cartella del registro " + core::nomeFile(logMisuratore(ctx_.paths)) + " (" +
                              campi::MF_chkLog.label + ")",
                          ctx_.paths.driverLogFolder,
                          "Creare la cartella " + ctx_.paths.driverLogFolder +
                              ": nessun programma la crea, e senza di essa le righe del registro del misuratore "
                              "vanno perse");
    verifica.flagDiGestaro(kMF_Vuoto, "il misuratore fiscale");
}

}  // namespace pontix::fiscal

#pragma once
// The key table of the program's INI file, section "VARIE": every key, the default a load
// takes when it is missing, who writes it, and the key of Gestaro's "_Local.ini" it is taken
// from. Each device keeps the rows of its own keys; here are the rows of the keys that belong to
// no device, and the one order the whole table is read in. The key reference docs/keys.md and
// the packages' sample "_Pontix.ini" are printed from it, and a test holds it to what the load,
// the save, the takeover and the hand-shake really read and write.
#include <span>
#include <vector>

namespace pontix::core {

// Who writes a key (more than one may).
enum Scrittore : unsigned {
    Finestra = 1,   // the configuration window, "SALVA CONFIGURAZIONE"
    Takeover = 2,   // the takeover of Gestaro's settings at start-up
    HandShake = 4,  // the hand-shake with Gestaro: start-up and the polling cycle
    AMano = 8,      // nobody: edited by hand
    FinestraStorico = 16,  // the "Ultimi lavori" window, when it closes
};
inline constexpr unsigned kFinestraETakeover = Finestra | Takeover;

// How the load reads a key.
enum class Lettura {
    Testo,   // as text
    Valore,  // as a value: text, a number or a truth
    No,      // not read back by any part of the program
    DallaFinestra,  // read by the window that writes it, not by the settings load
};

// The keys that belong to no device, each spelled here once.
inline constexpr const char* kGestaro_Directory = "Gestaro_Directory";
inline constexpr const char* kGestaro_Setting = "Gestaro_Setting";
inline constexpr const char* kRunTimeGestaro = "RunTimeGestaro";
inline constexpr const char* kFTP_Indirizzo = "FTP_Indirizzo";
inline constexpr const char* kFTP_User = "FTP_User";
inline constexpr const char* kFTP_Pw = "FTP_Pw";
inline constexpr const char* kWEB_Connection = "WEB_Connection";
inline constexpr const char* kWEB_User = "WEB_User";
inline constexpr const char* kWEB_Pw = "WEB_Pw";
inline constexpr const char* kWEB_chkDial = "WEB_chkDial";
inline constexpr const char* kMetriche_File = "Metriche_File";

// The keys of Gestaro's "_Local.ini" the takeover reads, each spelled here once.
inline constexpr const char* kLocal_RT_Access = "RT_Access";
inline constexpr const char* kLocal_Si_FTP_ptp = "Si_FTP_ptp";
inline constexpr const char* kLocal_Si_NomeUT_ptp = "Si_NomeUT_ptp";
inline constexpr const char* kLocal_Si_Psw_ptp = "Si_Psw_ptp";
inline constexpr const char* kLocal_GG_CONNESSIONE = "GG_CONNESSIONE";
inline constexpr const char* kLocal_GG_ACCOUNT = "GG_ACCOUNT";
inline constexpr const char* kLocal_GG_PSW = "GG_PSW";

// The size the "Ultimi lavori" window was left at, which only that window reads and writes.
inline constexpr const char* kChiaveFinestraStorico = "UltimiLavori_Finestra";

struct ChiaveIni {
    const char* nome;         // as its writers write it; names match without regard to case
    const char* altraForma;   // the spelling the load reads, when it differs ("" otherwise)
    Lettura lettura;
    const char* predefinito;  // what a load takes when the key is missing
    unsigned scrittori;       // Scrittore flags
    const char* routine;      // the takeover routine that writes it ("" when none)
    const char* chiaveGestaro;  // the key of Gestaro's "_Local.ini" it is taken from ("" when none)
    bool copiata;             // the Gestaro key's text is written unchanged
    const char* significato;
    // Its comment in the sample "_Pontix.ini" of the packages, in Italian, in the system code
    // page; every key a shop may set has one.
    const char* nota = "";
    // A password (in protected form): its value never leaves the machine, not even in the
    // support package.
    bool segreta = false;
};

// A device's hand-shake flag: Gestaro holds the device by writing it false; the program writes
// it true ("-1") at start-up and after each pass. No load reads it and no window shows it.
constexpr ChiaveIni chiaveFlag(const char* nome, const char* significato) {
    return {nome, "", Lettura::Valore, "-1", HandShake, "", "", false, significato};
}

// The keys that belong to no device: Gestaro's folder and the takeover's own, the program's.
std::span<const ChiaveIni> chiaviComuni();

// The whole table: first the keys the settings load reads (the common ones, then each device's
// in the order given), then the hand-shake flags, then the keys no load reads.
std::vector<ChiaveIni> tabellaChiavi(std::span<const std::span<const ChiaveIni>> dispositivi);

}  // namespace pontix::core

/*
 * Collects the outcomes of a device check as a list of groups, each holding its results in the
 * order they were made. Whatever a check finds becomes one entry added to the group opened last,
 * so a device calls gruppo before its own checks. A failed entry carries a remedy and a passed one
 * an empty text. Folder questions share one routine, and serial ports go through the function
 * given at construction. The totals are counted from the list when asked, so there is no separate
 * tally to keep in step.
 */
#include "core/Verifica.h"

#include <cstdio>

#include "core/Percorsi.h"

namespace pontix::core {

namespace {

std::string virgolette(const std::string& text) { return "\"" + text + "\""; }

std::string nomePorta(int numero) { return "COM" + std::to_string(numero); }

// What a port's state means for a job, and what to do when it cannot be used.
Controllo controlloPorta(const std::string& cosa, int numero, const std::string& impostazioni,
                         platform::PortState stato) {
    const std::string porta = cosa + ": " + nomePorta(numero);
    switch (stato) {
    case platform::PortState::Opens: return {porta + " si apre con " + impostazioni, true, ""};
    // A port held by Pontix itself counts as passed: it exists, and no other program has it.
    case platform::PortState::HeldHere: return {porta + " aperta da Pontix, in uso", true, ""};
    case platform::PortState::InUse:
        return {porta + " occupata da un altro programma", false,
                "Chiudere il programma che usa " + nomePorta(numero) +
                    " (un altro programma per il display o la stampante, un terminale), oppure indicare la porta giusta"};
    case platform::PortState::Missing:
        return {porta + " non esiste su questo computer", false,
                "Controllare che il dispositivo sia collegato e acceso (cavo, adattatore USB-seriale) e in "
                "Gestione dispositivi > Porte (COM e LPT) che numero ha la porta; correggere la porta nelle impostazioni"};
    case platform::PortState::SettingsRefused:
        // Accented letters are single-byte escapes. A hex escape takes in every hex digit that
        // follows it, so here a comma ends it; a letter from a to f straight after would become
        // part of the character.
        return {porta + " non accetta i parametri " + virgolette(impostazioni), false,
                "Correggere i parametri nella forma velocit\xE0,parit\xE0,bit di dati,bit di stop (es. 9600,N,8,1), "
                "come dice il manuale del dispositivo"};
    // Also the state porta passes when it was given no way to try ports. An untested port counts
    // as failed, so the result never claims more than was learned.
    case platform::PortState::NotAsked:
        return {porta + " non provata: il Pontix in funzione da questa cartella non ha risposto", false,
                "Ripetere la verifica dalla finestra di Pontix: \"Strumenti\" > \"Verifica dispositivi\""};
    // Leaves the switch for the general answer below, which also serves a state that has no case
    // here.
    case platform::PortState::Fails: break;
    }
    return {porta + " non si apre", false,
            "Controllare la porta in Gestione dispositivi; scollegare e ricollegare l'adattatore USB-seriale"};
}

}  // namespace

// Whole-number arithmetic that cuts off and never rounds up: 13,300,000,000 bytes give 123 tenths,
// shown as "12,3 GB". One byte under 50 MB therefore reads "49 MB", so a size that fails the
// minimum is not shown as equal to it. Anything under one megabyte reads "0 MB".
std::string testoDimensione(std::uint64_t byte) {
    constexpr std::uint64_t kMega = std::uint64_t{1024} * 1024, kGiga = kMega * 1024;
    char text[32];
    if (byte >= kGiga) {
        const std::uint64_t decimi = byte * 10 / kGiga;
        std::snprintf(text, sizeof text, "%llu,%llu GB", static_cast<unsigned long long>(decimi / 10),
                      static_cast<unsigned long long>(decimi % 10));
    } else {
        std::snprintf(text, sizeof text, "%llu MB", static_cast<unsigned long long>(byte / kMega));
    }
    return text;
}

void Verifica::gruppo(std::string titolo) { gruppi_.push_back({std::move(titolo), {}}); }

void Verifica::aggiungi(Controllo controllo) {
    // A check made before any gruppo call gets an untitled group, because back() on an empty
    // vector is undefined.
    if (gruppi_.empty()) gruppo("");
    gruppi_.back().controlli.push_back(std::move(controllo));
}

void Verifica::riuscito(std::string voce) { aggiungi({std::move(voce), true, ""}); }

void Verifica::fallito(std::string voce, std::string rimedio) { aggiungi({std::move(voce), false, std::move(rimedio)}); }

int Verifica::falliti() const {
    int count = 0;
    for (const GruppoControlli& g : gruppi_)
        for (const Controllo& c : g.controlli) count += c.riuscito ? 0 : 1;
    return count;
}

int Verifica::totale() const {
    int count = 0;
    for (const GruppoControlli& g : gruppi_) count += static_cast<int>(g.controlli.size());
    return count;
}

// A value of blanks alone counts as missing. A value that is there adds no entry, so totale does
// not grow, and the caller goes on to check the value itself.
bool Verifica::impostato(const std::string& cosa, const std::string& valore, const std::string& rimedio) {
    if (!trimBlanks(valore).empty()) return true;
    fallito(cosa + ": non impostato", rimedio);
    return false;
}

void Verifica::cartella(const std::string& cosa, const std::string& percorso, const std::string& seManca) {
    accesso(cosa + ": " + percorso, percorso, seManca);
}

void Verifica::cartellaDelFile(const std::string& cosa, const std::string& file) {
    const std::string cartellaDelFile = cartellaDi(file);
    // Stops here so that accesso is not asked about an empty path. The remedy builds its example
    // from the given name: "logo.bmp" becomes "C:\Pontix\logo.bmp".
    if (cartellaDelFile.empty()) {
        fallito(cosa + " " + virgolette(file) + ": senza cartella",
                "Indicare il percorso completo del file, con la sua cartella (es. C:\\Pontix\\" + file + ")");
        return;
    }
    // Only the folder is looked at; whether the file itself exists does not change the outcome.
    accesso(cosa + " " + file + ": cartella", cartellaDelFile, "");
}

void Verifica::accesso(const std::string& voce, const std::string& percorso, const std::string& seManca) {
    switch (ctx_.services.files.folderAccess(percorso)) {
    case platform::FolderAccess::Writable: riuscito(voce + " presente e scrivibile"); return;
    case platform::FolderAccess::ReadOnly:
        fallito(voce + " non scrivibile",
                "Dare all'utente di Windows che avvia Pontix il permesso di modifica sulla cartella " + percorso +
                    " (Propriet\xE0 > Sicurezza)");
        return;
    case platform::FolderAccess::Missing: break;
    }
    // Reached for a missing folder. The caller's seManca replaces the general remedy here only; a
    // read-only folder always gets the permission advice.
    fallito(voce + " non trovata",
            seManca.empty() ? "Creare la cartella " + percorso + ", oppure correggere il percorso nelle impostazioni"
                            : seManca);
}

void Verifica::presente(const std::string& cosa, const std::string& percorso, const std::string& rimedio) {
    platform::Files& files = ctx_.services.files;
    // A folder with the file's name is reported as not found.
    if (files.entryExists(percorso) && !files.folderExists(percorso)) {
        riuscito(cosa + ": " + percorso + " presente");
    } else {
        fallito(cosa + ": " + percorso + " non trovato", rimedio);
    }
}

void Verifica::porta(const std::string& cosa, const Valore& numero, const std::string& impostazioni) {
    const auto n = numero.toInteger(ctx_.numbers());
    // Text that gives no 16-bit number, zero and negatives all fail before the port is tried. The
    // message quotes the value as it was set, so the technician can recognise it.
    if (!n || *n < 1) {
        fallito(cosa + ": porta " + virgolette(numero.toText(ctx_.numbers())) + " non valida",
                "Indicare il numero della porta COM (es. 3 per COM3)");
        return;
    }
    // Calling an empty std::function throws, so a missing probe is turned into a state of its own.
    const platform::PortState stato = provaPorta_ ? provaPorta_(*n, impostazioni) : platform::PortState::NotAsked;
    aggiungi(controlloPorta(cosa, *n, impostazioni, stato));
}

void Verifica::stampante(const std::string& cosa, const std::string& nome, const std::string& senza) {
    for (const platform::InstalledPrinter& p : ctx_.services.printer.installedPrinters()) {
        // The comparison is exact, so a name differing only in case or by a trailing blank does
        // not match.
        if (p.DeviceName != nome) continue;
        riuscito(cosa + ": stampante " + virgolette(nome) + " installata (porta " + p.Port + ")");
        return;
    }
    fallito(cosa + ": stampante " + virgolette(nome) + " non installata",
            "Installare la stampante con questo nome esatto (Pannello di controllo > Dispositivi e stampanti), "
            "oppure sceglierne una dell'elenco nelle impostazioni; " + senza);
}

void Verifica::flagDiGestaro(const char* chiave, const std::string& dispositivo) {
    const std::string& ini = ctx_.cfg.IniPath;
    if (ctx_.ini.LeggiFlag(chiave, ini)) {
        riuscito(std::string(chiave) + ": Gestaro lascia lavorare " + dispositivo);
        return;
    }
    // The age is that of the INI file's last write, which stands in for how long the flag has been
    // down. At 59 seconds the check passes, at 60 it fails; when no age can be had, it fails too.
    const auto secondi = ctx_.services.files.secondsSinceWritten(ini);
    if (secondi && *secondi < kFlagTenutoSecondi) {
        riuscito(std::string(chiave) + " a 0 da meno di un minuto: Gestaro sta passando un lavoro");
        return;
    }
    fallito(std::string(chiave) + " a 0 da pi\xF9 di un minuto: Gestaro tiene fermo " + dispositivo,
            "Controllare che Gestaro non sia fermo a met\xE0 di un lavoro; chiudere e riaprire Gestaro, oppure "
            "riportare " + std::string(chiave) + " a -1 in _Pontix.ini (lo fa anche ogni avvio di Pontix)");
}

void Verifica::spazioLibero(const std::string& cosa, const std::string& cartella) {
    const auto libero = ctx_.services.files.freeBytes(cartella);
    // Free space that cannot be read adds no entry, neither passed nor failed.
    if (!libero) return;
    const std::string voce = cosa + ": " + testoDimensione(*libero) + " liberi";
    // The limit itself passes: exactly 52,428,800 bytes are enough.
    if (*libero >= kSpazioMinimoByte) {
        riuscito(voce);
    } else {
        fallito(voce + " (ne servono almeno " + testoDimensione(kSpazioMinimoByte) + ")",
                "Liberare spazio sul disco (Cestino, file temporanei, vecchi archivi): senza spazio il registro e i "
                "lavori non si scrivono");
    }
}

}  // namespace pontix::core

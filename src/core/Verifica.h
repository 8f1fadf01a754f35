#pragma once
// "Verifica dispositivi": every check of what a job will need, each with its outcome and, when it
// fails, what a technician does about it. Each device checks its own needs with the checks here;
// nothing is written, made or sent while checking, and a serial port is tried only through the
// given way, which knows whether this Pontix, or one running from the same folder, holds it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Context.h"
#include "core/Valore.h"
#include "platform/PortProbe.h"

namespace pontix::core {

struct Controllo {
    std::string voce;  // what was checked, and what was found
    bool riuscito = true;
    std::string rimedio;  // what to do, in a technician's words; empty for a check that holds
};

// The checks of one device, or of the program itself, under its name.
struct GruppoControlli {
    std::string titolo;
    std::vector<Controllo> controlli;
};

using ProvaPorta = std::function<platform::PortState(int numero, const std::string& impostazioni)>;

// Below this much free space on the program's disk its log and its jobs may not be written.
inline constexpr std::uint64_t kSpazioMinimoByte = std::uint64_t{50} * 1024 * 1024;
// A hand-shake flag that Gestaro has held at 0 for this long holds its device back, not a job
// being handed over.
inline constexpr std::int64_t kFlagTenutoSecondi = 60;

class Verifica {
public:
    Verifica(Context& ctx, ProvaPorta provaPorta) : ctx_(ctx), provaPorta_(std::move(provaPorta)) {}

    // The checks that follow belong to it.
    void gruppo(std::string titolo);
    void riuscito(std::string voce);
    void fallito(std::string voce, std::string rimedio);

    // A setting a job cannot do without; false (and a failed check) when it is blank.
    bool impostato(const std::string& cosa, const std::string& valore, const std::string& rimedio);
    // A folder where a job's files are put, renamed or removed: there, and open to writing.
    // `seManca` is what to do when it is not there.
    void cartella(const std::string& cosa, const std::string& percorso, const std::string& seManca = "");
    // The folder of a file a job puts there, takes away or renames.
    void cartellaDelFile(const std::string& cosa, const std::string& file);
    // A file a job needs to be there (a program to start, a bitmap to print): a file of any kind.
    void presente(const std::string& cosa, const std::string& percorso, const std::string& rimedio);
    // A serial port: `numero` a port number, opened with `impostazioni` and closed again.
    void porta(const std::string& cosa, const Valore& numero, const std::string& impostazioni);
    // An installed printer of exactly this name.
    void stampante(const std::string& cosa, const std::string& nome, const std::string& senza);
    // Gestaro's hand-shake flag `chiave` of the program's INI file, which holds `dispositivo`'s
    // transfers back while it reads false.
    void flagDiGestaro(const char* chiave, const std::string& dispositivo);
    // The free space on the disk of `cartella`.
    void spazioLibero(const std::string& cosa, const std::string& cartella);

    Context& context() { return ctx_; }
    const std::vector<GruppoControlli>& gruppi() const { return gruppi_; }
    int falliti() const;
    int totale() const;

private:
    void aggiungi(Controllo controllo);
    // `voce` followed by what was found of the folder `percorso`.
    void accesso(const std::string& voce, const std::string& percorso, const std::string& seManca);

    Context& ctx_;
    ProvaPorta provaPorta_;
    std::vector<GruppoControlli> gruppi_;
};

// "12,3 GB", "48 MB": a size as a technician reads it.
std::string testoDimensione(std::uint64_t byte);

}  // namespace pontix::core

#pragma once
// Moves Gestaro's job files from a device's outbox into its inbox and delivers them one by one.
//
// A job leaves the inbox only once its delivery has handed it over (or dropped it by design,
// with its trace). A job whose hand-over failed stays, in its place in the order, for later
// passes while the cause may pass; once a device's hand-overs have been failing for a while,
// a job that fails is set aside, with its bytes, in the program folder's "Accantonati".
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Context.h"
#include "core/Task.h"

namespace pontix::core {

// Jobs in one device's inbox at a time; the rest wait in the outbox for their turn.
inline constexpr std::size_t kPostiLista = 101;
// Where jobs that could not be handed over are kept, below the program folder.
inline constexpr const char* kCartellaAccantonati = "\\Accantonati";
// How long a device's hand-overs may keep failing before its failing jobs are set aside.
inline constexpr std::int64_t kRiprovaCentesimi = 3000;
// How long a job may stay in an outbox, not moving, before that is told; it is still tried.
inline constexpr std::int64_t kFermoCentesimi = 3000;
// Gestaro holds a device by writing its flag false again and again; once a pass has written it
// back true over a hold, Gestaro is given this long to hold it again before the next pass.
inline constexpr std::int64_t kRiprendeFlagCentesimi = 50;

enum class Esito {
    Consegnato,   // handed over, or dropped by design with its trace: the job file goes
    DaRiprovare,  // not handed over: the job file stays for a later pass
};

class Trasferimento {
public:
    // Delivers one inbox file, given by its full path; it must not delete the file.
    using Consegna = Routine<Esito, const std::string&>;

    // The device whose jobs go this way.
    struct Canale {
        std::string flag;    // the hand-shake flag Gestaro holds its transfers with
        const DescrizioneDispositivo* dispositivo;  // its jobs are reported in its name
        Consegna consegna;
        // Told of a job set aside, and where it went, after the history (a device's own log).
        std::function<void(const std::string& job, const std::string& target)> accantonato;
    };

    Trasferimento(Context& context, Canale canale) : ctx_(context), canale_(std::move(canale)) {}

    // Between two jobs the device gives the others their turn; when the program is closing it
    // stops there, and puts the jobs it took and has not handed over back into the outbox.
    Task<> TrasferisciFile(std::string outbox, std::string iniFile, std::string inbox);
    // The device's last pass left something to try again: a job not yet handed over or deleted,
    // an outbox file its writer held, an outbox it could not list; or it wrote the flag back
    // over Gestaro's hold a moment ago.
    bool lasciato() const;

private:
    // A job file this device moved into its inbox: where, and which file it is (where the
    // platform tells), so that what it deletes there is never a file put in its place since.
    struct NelIngresso {
        std::string percorso;
        std::optional<platform::FileStamp> file;
    };
    // What one device keeps between passes: its jobs in the inbox, in order, and since when its
    // hand-overs have been failing.
    struct InAttesa : NelIngresso {
        bool provato = false;  // its hand-over failed on an earlier pass
    };
    // An outbox name that would not move into the inbox (its writer still holds it, or it is
    // locked): since when, and whether that has been told.
    struct Fermo {
        std::int64_t dal = 0;
        bool detto = false;
    };
    struct Coda {
        std::deque<InAttesa> lavori;
        std::optional<std::int64_t> fallisceDal;
        std::map<std::string, Fermo> fermi;
        // Handed over, but still in the inbox: deleted at a later pass, never handed over again.
        std::vector<NelIngresso> daCancellare;
        bool nonElencata = false;  // the last listing of the outbox failed
        std::optional<std::int64_t> flagRimesso;  // when a pass last wrote the flag back over a hold
    };
    void spostaNellInbox(const std::string& outbox, const std::string& inbox,
                         const std::vector<std::string>& names, std::size_t& next, std::size_t carried);
    std::optional<NelIngresso> sposta(const std::string& from, const std::string& to);
    bool liberaIlNome(const std::string& to);
    void nonSpostato(const std::string& outbox, const std::string& name);
    static void dimenticaFermi(Coda& coda, const std::vector<std::string>& listed);
    void cancella(const NelIngresso& job);
    bool rimosso(const NelIngresso& job);
    void cancellaRimasti(Coda& coda);
    Task<bool> consegnaInOrdine(std::string outbox);
    void rimettiInUscita(const std::string& outbox);
    bool ancoraLibero(const std::string& iniFile);
    bool daAccantonare(Coda& coda);
    void accantona(const std::string& job);
    void accantonaDallIngresso(const std::string& job);
    std::string mettiDaParte(const std::string& job);

    Context& ctx_;
    Canale canale_;
    Coda coda_;
};

// A path in `folder` for a file of that name that replaces nothing: "name.txt", else
// "name (2).txt", "name (3).txt" ...
std::string nomeLiberoIn(platform::Files& files, const std::string& folder, const std::string& name);

// The outbox's file names in the order Windows lists a folder: by name, case-blind.
std::vector<std::string> inOrdineDiNome(std::vector<std::string> names);

}  // namespace pontix::core

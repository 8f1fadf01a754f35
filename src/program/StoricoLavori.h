#pragma once
// The job history: the last jobs of every device, newest first, for "Ultimi lavori"; each job
// also goes to the program's log as a line of its own, from which the history is read back at
// the next start.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/Context.h"
#include "core/Device.h"
#include "core/Diario.h"
#include "program/LogProgramma.h"

namespace pontix::program {

inline constexpr std::size_t kVociStorico = 500;

struct VoceStorico {
    std::uint64_t numero = 0;  // tells this entry from every other one, whatever comes after it
    platform::Clock::LocalTime quando{};  // of the last try
    core::Lavoro lavoro;
    int tentativi = 1;  // a job kept for a later pass is one entry however often it is tried
    bool rimandato = false;  // a set-aside job sent again from this entry
};

// "Misuratore fiscale", "Display", ...
std::string nomeDispositivo(const core::DescrizioneDispositivo* dispositivo);
// What became of the job, with its detail: "non confermato dal driver (dopo 102 attese)".
std::string testoEsito(const core::Lavoro& lavoro);
// The outcome column: the outcome and, for a job tried more than once, "(3 tentativi)".
std::string testoEsito(const VoceStorico& voce);
// What the tray tells of a failed job: "Misuratore fiscale: scontrino non confermato dal driver".
std::string testoAvviso(const core::Lavoro& lavoro);
// "18/12/2026 09:05:07", the history's time column.
std::string testoOra(const platform::Clock::LocalTime& quando);
// The job of a history line of the log ("Misuratore fiscale - S1.txt - confermato dal driver");
// nothing for a line of another kind.
std::optional<core::Lavoro> lavoroDaRiga(const std::string& text);
// A plain file name, to be taken inside a folder: no path, drive or climb in it.
bool nomeSemplice(std::string_view nome);
// Where the set-aside job of this entry is, below the program folder
// ("Accantonati\2026-12-18 09.05.07\IN\S1.txt"); nothing for an entry of another kind, for
// a place that would lead out of the set-aside jobs, and for a job whose name is no plain name.
std::optional<std::string> percorsoAccantonato(const VoceStorico& voce);
std::optional<std::string> percorsoAccantonato(const core::Lavoro& lavoro);

class StoricoLavori {
public:
    StoricoLavori(core::Context& context, LogProgramma& log) : ctx_(context), log_(log) {}

    void registra(const core::Lavoro& lavoro);
    // The history as the log holds it, from its last `kVociStorico` job lines (and, for the
    // set-aside jobs still there, whose they are from older lines); written by an earlier run,
    // so nothing is written again. A line that cannot be read is left out.
    void rileggiDalLog();

    const std::deque<VoceStorico>& voci() const { return voci_; }
    const VoceStorico* voce(std::uint64_t numero) const;
    // Moves on with every change, so an open window knows when to refresh.
    std::uint64_t versione() const { return versione_; }
    // The whole history as text, one job a line, columns split by tabs, newest first.
    std::string testo() const;
    // Whose job was set aside at that place below the program folder ("Accantonati\S1.txt"), as
    // the job lines read back from the log and the jobs since tell, also of jobs the entries
    // no longer list; nullptr when none tells it.
    const core::DescrizioneDispositivo* dispositivoAccantonato(const std::string& percorso) const;

private:
    void aggiungi(const platform::Clock::LocalTime& quando, const core::Lavoro& lavoro);
    bool altroTentativo(const core::Lavoro& lavoro);
    void segnaRimandato(const core::Lavoro& lavoro);
    void ricordaAccantonato(const core::Lavoro& lavoro);
    std::set<std::string> accantonatiPresenti() const;

    core::Context& ctx_;
    LogProgramma& log_;
    std::deque<VoceStorico> voci_;
    std::map<std::string, const core::DescrizioneDispositivo*> accantonati_;
    std::uint64_t versione_ = 0;
    std::uint64_t ultimoNumero_ = 0;
};

}  // namespace pontix::program

#pragma once
// The metrics file: each device's state and its jobs' outcomes in Prometheus' text format
// (version 0.0.4), for a chain that watches its tills from afar through an exporter's textfile
// collector. Its metric names and labels are an interface the chains' dashboards and alerts are
// written against (docs/monitoring.md): they never change.
//
// The file is written whole under a temporary name and put in place in one step, so a reader
// never sees part of it: soon after each change (a job's outcome, a warning, the settings), at
// most once a second however many jobs go through, and at least once a minute, so a file that
// has gone stale means a Pontix that has stopped. The once-a-minute write falls on the beat the
// idle devices look in full on, so an idle program wakes no more often for it.
//
// The counters go on across restarts: each start reads back what the file says and counts on
// from there. A file that is new (or unreadable) starts them from nought, which Prometheus sees
// as a counter reset.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Context.h"
#include "core/Device.h"
#include "core/Diario.h"
#include "program/Dispositivi.h"
#include "program/Notiziario.h"
#include "program/StoricoLavori.h"

namespace pontix::program {

// In the program folder, where `Metriche_File` names no other file.
inline constexpr const char* kFileMetriche = "\\Pontix.prom";
// `Metriche_File` to write no file at all.
inline constexpr const char* kNessunFileMetriche = "0";
// However many changes come, the file is written at most this often, in hundredths.
inline constexpr std::int64_t kMetricheIntervalloMinimo = 100;
// And at least this often, whatever happens.
inline constexpr std::int64_t kMetricheRinfresco = 6000;

// The file `Metriche_File` names: its text as a full path; missing or empty, the default in the
// program folder; nothing for "0".
std::optional<std::string> fileMetriche(const std::string& chiave, const std::string& programFolder);

// What became of a job, as the file counts it: its `outcome` label.
enum class EsitoMetrica { Ok, Fallito, Accantonato };
inline constexpr std::size_t kEsitiMetrica = 3;
// "ok", "failed", "set_aside".
const char* nomeEsito(EsitoMetrica esito);
// The outcome a report counts as, once, when its job has ended; nothing for a job still on its
// way (kept for a later pass, or still tried), for one sent again by hand (its next outcome
// counts) and for a report that is no job's end.
std::optional<EsitoMetrica> esitoMetrica(const core::Lavoro& lavoro);

// What the file says of one device.
struct MetricheDispositivo {
    std::string etichetta;  // its `device` label
    std::array<std::uint64_t, kEsitiMetrica> lavori{};  // by `EsitoMetrica`
    bool attivo = false;
    bool inAvviso = false;
    std::int64_t ultimoSuccesso = 0;  // Unix time; 0: none known
    std::uint64_t inAttesa = 0;
    std::uint64_t accantonati = 0;
};

struct StatoMetriche {
    std::string versione;
    std::int64_t avvio = 0;       // Unix time
    std::int64_t aggiornato = 0;  // Unix time
    std::vector<MetricheDispositivo> dispositivi;
    std::uint64_t riavvii = 0;
};

// The file's text: every metric with its `# HELP` and `# TYPE` lines, lines ended by LF alone.
std::string testoMetriche(const StatoMetriche& stato);
// A label's value as the format writes it between its quotes.
std::string valoreEtichetta(std::string_view testo);
// What a file of ours keeps from one run to the next: each device's counters and last success,
// by its label (only `etichetta`, `lavori` and `ultimoSuccesso` are read), and the restarts. A
// line that is not one of ours, or not whole, is passed over.
StatoMetriche rileggiMetriche(std::string_view testo);

class Metriche final : public Notiziario::Ascoltatore {
public:
    // The devices and the history outlive it.
    Metriche(core::Context& context, const DispositiviAlLavoro& dispositivi, const StoricoLavori& storico);

    void lavoro(const core::Lavoro& lavoro) override;
    void avviso(const core::DescrizioneDispositivo& dispositivo, const std::optional<std::string>& testo) override;
    void impostazioni() override;
    void avvio(const std::string& riga) override;
    void chiusura(const std::string& riga) override;

    // This run was started again by the guardian, after a crash or a hang: the first file it
    // writes counts one more restart.
    void riavviato() { riavviato_ = true; }

    // Writes the file when its time has come.
    void esegui();
    // When it is to be written next; nothing when there is no file to write (none set, or the
    // start not over yet).
    std::optional<std::int64_t> prossimaScadenza() const;
    // The file written; nothing when none is.
    const std::optional<std::string>& file() const { return file_; }
    // What the file would say now.
    StatoMetriche stato();

private:
    struct Conti {
        std::array<std::uint64_t, kEsitiMetrica> lavori{};
        std::int64_t ultimoSuccesso = 0;
    };
    void scegliFile(std::optional<std::string> file);
    bool dovuto(std::int64_t now) const;
    std::int64_t rinfresco() const;
    void scrivi(std::int64_t now);
    void contaAccantonati();
    std::uint64_t inAttesa(const core::Dispositivo& dispositivo) const;

    core::Context& ctx_;
    const DispositiviAlLavoro& dispositivi_;
    const StoricoLavori& storico_;
    const std::int64_t inizio_;
    std::optional<std::string> file_;
    bool avviato_ = false;
    bool cambiato_ = false;
    std::optional<std::int64_t> ultimaScrittura_;
    // This run's counts; what the file said when it was chosen; this run's counts by then,
    // which that file did not hold.
    std::map<const core::DescrizioneDispositivo*, Conti> contati_;
    std::map<std::string, Conti> letti_;
    std::map<const core::DescrizioneDispositivo*, Conti> primaDelFile_;
    bool fileGiaScelto_ = false;
    bool riavviato_ = false;
    std::uint64_t riavvii_ = 0;
    std::set<const core::DescrizioneDispositivo*> inAvviso_;
    // The set-aside jobs are counted again only when they may have changed, and at each
    // once-a-minute write, which sees those taken away by hand.
    std::map<const core::DescrizioneDispositivo*, std::uint64_t> accantonati_;
    bool ricontaAccantonati_ = true;
};

}  // namespace pontix::program

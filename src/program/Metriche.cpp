#include "program/Metriche.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "core/Absorb.h"
#include "core/Corsie.h"
#include "core/Trasferimento.h"
#include "core/Version.h"

namespace pontix::program {

namespace {

using core::Risultato;

// Every outcome the history knows, and what the file counts it as. Outcomes left out are no
// job's end: the job is still tried (not moved from Gestaro's folder, not deleted from the
// inbox after its hand-over, its display text waiting for a port), it was sent again by hand,
// or it is no device's (Gestaro's settings).
struct Conteggio {
    Risultato risultato;
    EsitoMetrica esito;
};
constexpr Conteggio kConteggi[] = {
    {Risultato::Consegnato, EsitoMetrica::Ok},
    {Risultato::Risposto, EsitoMetrica::Ok},
    {Risultato::Stampato, EsitoMetrica::Ok},
    {Risultato::Mostrato, EsitoMetrica::Ok},
    {Risultato::Scartato, EsitoMetrica::Fallito},
    {Risultato::NonConsegnato, EsitoMetrica::Fallito},
    {Risultato::NonStampato, EsitoMetrica::Fallito},
    // Not kept for a later pass: the line stopped taking the text part-way, which is not sent again.
    {Risultato::PortaNonAperta, EsitoMetrica::Fallito},
    {Risultato::Accantonato, EsitoMetrica::Accantonato},
    {Risultato::AccantonatoDallIngresso, EsitoMetrica::Accantonato},
    {Risultato::AccantonatoAllAvvio, EsitoMetrica::Accantonato},
};

constexpr const char* kNomiEsito[kEsitiMetrica] = {"ok", "failed", "set_aside"};

// One metric: its name, its type and what it means.
struct Metrica {
    const char* nome;
    const char* tipo;
    const char* aiuto;
};
constexpr Metrica kInfo{"pontix_info", "gauge", "The version of Pontix that writes this file, as its label; always 1."};
constexpr Metrica kAvvio{"pontix_start_time_seconds", "gauge", "When this run of Pontix started, in Unix time."};
constexpr Metrica kAggiornato{"pontix_last_update_timestamp_seconds", "gauge",
                              "When this file was written, in Unix time: at least once a minute while Pontix runs."};
constexpr Metrica kLavori{"pontix_jobs_total", "counter",
                          "Jobs that ended, by device and outcome (ok, failed, set_aside); each job once, at its end."};
constexpr Metrica kAttivo{"pontix_device_active", "gauge", "1 when the device is switched on in the settings."};
constexpr Metrica kInAvviso{"pontix_device_trouble", "gauge", "1 while the tray icon warns of the device."};
constexpr Metrica kUltimoSuccesso{"pontix_device_last_success_timestamp_seconds", "gauge",
                                  "When a job of the device last went well, in Unix time; 0 when none is known."};
constexpr Metrica kInAttesa{"pontix_jobs_waiting", "gauge", "Jobs waiting for the device now."};
constexpr Metrica kAccantonati{"pontix_jobs_set_aside", "gauge", "The device's jobs set aside now, for a person to look at."};
constexpr Metrica kRiavvii{"pontix_restarts_total", "counter",
                           "Times the guardian started Pontix again after a crash or a hang, since this file was made."};

void intestazione(std::string& testo, const Metrica& metrica) {
    testo += std::string("# HELP ") + metrica.nome + " " + metrica.aiuto + "\n";
    testo += std::string("# TYPE ") + metrica.nome + " " + metrica.tipo + "\n";
}

struct Etichetta {
    const char* nome;
    std::string_view valore;
};

template <typename Numero>
void campione(std::string& testo, const Metrica& metrica, std::initializer_list<Etichetta> etichette, Numero valore) {
    testo += metrica.nome;
    if (etichette.size() > 0) {
        testo += "{";
        const char* separatore = "";
        for (const Etichetta& e : etichette) {
            testo += std::string(separatore) + e.nome + "=\"" + valoreEtichetta(e.valore) + "\"";
            separatore = ",";
        }
        testo += "}";
    }
    testo += " " + std::to_string(valore) + "\n";
}

// Of each device, one sample.
template <typename Valore>
void perDispositivo(std::string& testo, const StatoMetriche& stato, const Metrica& metrica, Valore valore) {
    intestazione(testo, metrica);
    for (const MetricheDispositivo& d : stato.dispositivi) campione(testo, metrica, {{"device", d.etichetta}}, valore(d));
}

// One sample line of ours: its name, its labels, its value as written.
struct Campione {
    std::string_view nome;
    std::map<std::string, std::string, std::less<>> etichette;
    std::string_view valore;
};

// `"value"` at the start of `text`, undone of its escapes; what follows it is left in `text`.
std::optional<std::string> leggiValoreEtichetta(std::string_view& text) {
    if (text.empty() || text.front() != '"') return std::nullopt;
    std::string valore;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            text.remove_prefix(i + 1);
            return valore;
        }
        if (c != '\\') {
            valore += c;
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        valore += text[i] == 'n' ? '\n' : text[i];
    }
    return std::nullopt;
}

std::optional<Campione> leggiCampione(std::string_view line) {
    if (line.empty() || line.front() == '#') return std::nullopt;
    Campione campione;
    const std::size_t fineNome = line.find_first_of("{ ");
    if (fineNome == std::string_view::npos || fineNome == 0) return std::nullopt;
    campione.nome = line.substr(0, fineNome);
    std::string_view resto = line.substr(fineNome);
    if (resto.front() == '{') {
        resto.remove_prefix(1);
        while (!resto.empty() && resto.front() != '}') {
            const std::size_t uguale = resto.find('=');
            if (uguale == std::string_view::npos) return std::nullopt;
            const std::string nome(resto.substr(0, uguale));
            resto.remove_prefix(uguale + 1);
            auto valore = leggiValoreEtichetta(resto);
            if (!valore) return std::nullopt;
            campione.etichette[nome] = std::move(*valore);
            if (!resto.empty() && resto.front() == ',') resto.remove_prefix(1);
        }
        if (resto.empty()) return std::nullopt;
        resto.remove_prefix(1);
    }
    if (resto.empty() || resto.front() != ' ') return std::nullopt;
    campione.valore = resto.substr(1);
    return campione;
}

template <typename Numero>
std::optional<Numero> numeroDi(std::string_view text) {
    Numero n{};
    const auto [fine, errore] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (errore != std::errc() || fine != text.data() + text.size() || n < 0) return std::nullopt;
    return n;
}

std::optional<std::size_t> esitoDiNome(std::string_view nome) {
    for (std::size_t i = 0; i < kEsitiMetrica; ++i)
        if (nome == kNomiEsito[i]) return i;
    return std::nullopt;
}

MetricheDispositivo& dispositivoDi(StatoMetriche& stato, const std::string& etichetta) {
    for (MetricheDispositivo& d : stato.dispositivi)
        if (d.etichetta == etichetta) return d;
    stato.dispositivi.emplace_back().etichetta = etichetta;
    return stato.dispositivi.back();
}

void rileggiCampione(StatoMetriche& stato, const Campione& c) {
    const auto etichetta = [&](const char* nome) -> const std::string* {
        const auto found = c.etichette.find(nome);
        return found == c.etichette.end() ? nullptr : &found->second;
    };
    if (c.nome == kRiavvii.nome && c.etichette.empty()) {
        if (const auto n = numeroDi<std::uint64_t>(c.valore)) stato.riavvii = *n;
    } else if (c.nome == kLavori.nome) {
        const std::string* device = etichetta("device");
        const std::string* outcome = etichetta("outcome");
        const auto esito = outcome ? esitoDiNome(*outcome) : std::nullopt;
        const auto n = numeroDi<std::uint64_t>(c.valore);
        if (device && esito && n) dispositivoDi(stato, *device).lavori[*esito] = *n;
    } else if (c.nome == kUltimoSuccesso.nome) {
        const std::string* device = etichetta("device");
        const auto n = numeroDi<std::int64_t>(c.valore);
        if (device && n) dispositivoDi(stato, *device).ultimoSuccesso = *n;
    }
}

// The last beat at or before `t` on which the idle devices look in full.
std::int64_t battitoPrima(std::int64_t t) {
    return t - ((t % core::kFiduciaCentesimi) + core::kFiduciaCentesimi) % core::kFiduciaCentesimi;
}

// "C:\\...", "\\\\server\\...", or rooted on the current drive; on the host, "/...".
bool assoluto(const std::string& path) {
    if (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) return true;
    return path.front() == '\\' || path.front() == '/';
}

}  // namespace

std::optional<std::string> fileMetriche(const std::string& chiave, const std::string& programFolder) {
    if (chiave == kNessunFileMetriche) return std::nullopt;
    if (chiave.empty()) return programFolder + kFileMetriche;
    // A path that is not whole is taken below the program folder: the program's working folder
    // is whatever started it.
    if (!assoluto(chiave)) return programFolder + "\\" + chiave;
    return chiave;
}

const char* nomeEsito(EsitoMetrica esito) { return kNomiEsito[static_cast<std::size_t>(esito)]; }

std::optional<EsitoMetrica> esitoMetrica(const core::Lavoro& lavoro) {
    if (lavoro.daRiprovare) return std::nullopt;
    for (const Conteggio& c : kConteggi)
        if (c.risultato == lavoro.risultato) return c.esito;
    return std::nullopt;
}

std::string valoreEtichetta(std::string_view testo) {
    std::string valore;
    for (const char c : testo) {
        if (c == '\\' || c == '"') {
            valore += '\\';
            valore += c;
        } else if (c == '\n') {
            valore += "\\n";
        } else {
            valore += c;
        }
    }
    return valore;
}

std::string testoMetriche(const StatoMetriche& stato) {
    std::string testo;
    intestazione(testo, kInfo);
    campione(testo, kInfo, {{"version", stato.versione}}, 1);
    intestazione(testo, kAvvio);
    campione(testo, kAvvio, {}, stato.avvio);
    intestazione(testo, kAggiornato);
    campione(testo, kAggiornato, {}, stato.aggiornato);
    intestazione(testo, kLavori);
    for (const MetricheDispositivo& d : stato.dispositivi) {
        for (std::size_t e = 0; e < kEsitiMetrica; ++e)
            campione(testo, kLavori, {{"device", d.etichetta}, {"outcome", kNomiEsito[e]}}, d.lavori[e]);
    }
    perDispositivo(testo, stato, kAttivo, [](const MetricheDispositivo& d) { return d.attivo ? 1 : 0; });
    perDispositivo(testo, stato, kInAvviso, [](const MetricheDispositivo& d) { return d.inAvviso ? 1 : 0; });
    perDispositivo(testo, stato, kUltimoSuccesso, [](const MetricheDispositivo& d) { return d.ultimoSuccesso; });
    perDispositivo(testo, stato, kInAttesa, [](const MetricheDispositivo& d) { return d.inAttesa; });
    perDispositivo(testo, stato, kAccantonati, [](const MetricheDispositivo& d) { return d.accantonati; });
    intestazione(testo, kRiavvii);
    campione(testo, kRiavvii, {}, stato.riavvii);
    return testo;
}

StatoMetriche rileggiMetriche(std::string_view testo) {
    StatoMetriche stato;
    while (!testo.empty()) {
        const std::size_t fine = testo.find('\n');
        const std::string_view line = testo.substr(0, fine);
        testo.remove_prefix(fine == std::string_view::npos ? testo.size() : fine + 1);
        // Only a whole line: one cut off by the end of the file may have lost digits.
        if (fine == std::string_view::npos) break;
        if (const auto c = leggiCampione(line)) rileggiCampione(stato, *c);
    }
    return stato;
}

Metriche::Metriche(core::Context& context, const DispositiviAlLavoro& dispositivi, const StoricoLavori& storico)
    : ctx_(context), dispositivi_(dispositivi), storico_(storico), inizio_(context.services.clock.unixSeconds()) {}

void Metriche::lavoro(const core::Lavoro& lavoro) {
    // Sent back from the set-aside jobs: one fewer there.
    if (lavoro.risultato == Risultato::Rimandato) ricontaAccantonati_ = cambiato_ = true;
    const auto esito = esitoMetrica(lavoro);
    if (!esito || lavoro.dispositivo == nullptr) return;
    Conti& conti = contati_[lavoro.dispositivo];
    ++conti.lavori[static_cast<std::size_t>(*esito)];
    if (*esito == EsitoMetrica::Ok) conti.ultimoSuccesso = ctx_.services.clock.unixSeconds();
    if (*esito == EsitoMetrica::Accantonato) ricontaAccantonati_ = true;
    cambiato_ = true;
}

void Metriche::avviso(const core::DescrizioneDispositivo& dispositivo, const std::optional<std::string>& testo) {
    if (testo) {
        cambiato_ = inAvviso_.insert(&dispositivo).second || cambiato_;
    } else {
        cambiato_ = inAvviso_.erase(&dispositivo) > 0 || cambiato_;
    }
}

void Metriche::impostazioni() {
    std::optional<std::string> file = fileMetriche(ctx_.cfg.Metriche_File, ctx_.paths.programFolder);
    if (file != file_) scegliFile(std::move(file));
    cambiato_ = true;
}

void Metriche::avvio(const std::string& /*riga*/) {
    avviato_ = true;
    cambiato_ = true;
}

// The last counts of a clean end are written at once, whatever the last write was; then the file
// is left as it is, to go stale.
void Metriche::chiusura(const std::string& /*riga*/) {
    if (!avviato_ || !file_) return;
    avviato_ = false;
    core::absorb("Metriche: scrivi", [&] { scrivi(ctx_.services.clock.nowHundredths()); });
}

// The counters go on from what the file says. The first file of a run also takes what this run
// counted before it was known (the jobs the start set aside); a file chosen later only what comes
// after, as the earlier counts went into the file before it.
void Metriche::scegliFile(std::optional<std::string> file) {
    file_ = std::move(file);
    ultimaScrittura_.reset();
    letti_.clear();
    riavvii_ = 0;
    if (!file_) return;
    const bool primo = !fileGiaScelto_;
    primaDelFile_ = primo ? decltype(contati_){} : contati_;
    fileGiaScelto_ = true;
    core::absorb("Metriche: rileggi", [&] {
        const auto bytes = ctx_.services.files.readAll(*file_);
        if (!bytes) return;
        const StatoMetriche letto = rileggiMetriche(*bytes);
        for (const MetricheDispositivo& d : letto.dispositivi) letti_[d.etichetta] = {d.lavori, d.ultimoSuccesso};
        riavvii_ = letto.riavvii;
    });
    if (primo && riavviato_) ++riavvii_;
}

void Metriche::esegui() {
    if (!avviato_ || !file_) return;
    const std::int64_t now = ctx_.services.clock.nowHundredths();
    if (!dovuto(now)) return;
    core::absorb("Metriche: scrivi", [&] { scrivi(now); });
}

std::optional<std::int64_t> Metriche::prossimaScadenza() const {
    if (!avviato_ || !file_) return std::nullopt;
    if (!ultimaScrittura_) return ctx_.services.clock.nowHundredths();
    if (cambiato_) return std::min(*ultimaScrittura_ + kMetricheIntervalloMinimo, rinfresco());
    return rinfresco();
}

bool Metriche::dovuto(std::int64_t now) const {
    if (!ultimaScrittura_) return true;
    if (cambiato_ && now >= *ultimaScrittura_ + kMetricheIntervalloMinimo) return true;
    return now >= rinfresco();
}

// A minute after the last write, on the devices' beat before it.
std::int64_t Metriche::rinfresco() const { return battitoPrima(*ultimaScrittura_ + kMetricheRinfresco); }

// Timed from its start: a write that fails is tried again at the next change or the next minute,
// not at every turn of the loop.
void Metriche::scrivi(std::int64_t now) {
    if (ultimaScrittura_ && now >= rinfresco()) ricontaAccantonati_ = true;
    ultimaScrittura_ = now;
    cambiato_ = false;
    const std::string testo = testoMetriche(stato());
    if (!ctx_.services.files.replaceContents(*file_, testo)) throw std::runtime_error("cannot write " + *file_);
}

StatoMetriche Metriche::stato() {
    if (ricontaAccantonati_) {
        ricontaAccantonati_ = false;
        core::absorb("Metriche: accantonati", [&] { contaAccantonati(); });
    }
    StatoMetriche stato;
    stato.versione = kVersione;
    stato.avvio = inizio_;
    stato.aggiornato = ctx_.services.clock.unixSeconds();
    stato.riavvii = riavvii_;
    for (const std::unique_ptr<core::Dispositivo>& d : dispositivi_) {
        const core::DescrizioneDispositivo* descrizione = &d->descrizione();
        const char* etichetta = etichettaMetriche(*descrizione);
        if (etichetta == nullptr) continue;
        MetricheDispositivo m;
        m.etichetta = etichetta;
        const Conti& letti = letti_[etichetta];
        const Conti& contati = contati_[descrizione];
        const Conti& prima = primaDelFile_[descrizione];
        for (std::size_t e = 0; e < kEsitiMetrica; ++e) m.lavori[e] = letti.lavori[e] + contati.lavori[e] - prima.lavori[e];
        m.ultimoSuccesso = std::max(letti.ultimoSuccesso, contati.ultimoSuccesso);
        m.attivo = d->inUso().has_value();
        m.inAvviso = inAvviso_.count(descrizione) > 0;
        const core::LavoriFuoriCartelle fuori = d->lavoriFuoriCartelle();
        m.inAttesa = inAttesa(*d) + static_cast<std::uint64_t>(fuori.inAttesa);
        m.accantonati = accantonati_[descrizione] + static_cast<std::uint64_t>(fuori.accantonati);
        stato.dispositivi.push_back(std::move(m));
    }
    return stato;
}

// What its outbox and its inbox hold.
std::uint64_t Metriche::inAttesa(const core::Dispositivo& dispositivo) const {
    std::uint64_t lavori = 0;
    for (const core::CartellaDispositivo& cartella : dispositivo.descrizione().cartelle)
        lavori += ctx_.services.files.listFiles(ctx_.paths.programFolder + cartella.nome).size();
    return lavori;
}

// `Accantonati\` holds the jobs set aside while the program ran, whose device the history tells,
// and a folder for each start that set aside what the previous run left, with a folder inside
// for each working folder, whose device is known by its name.
void Metriche::contaAccantonati() {
    accantonati_.clear();
    platform::Files& files = ctx_.services.files;
    const std::string radice = ctx_.paths.programFolder + core::kCartellaAccantonati;
    const std::string sotto = std::string(core::kCartellaAccantonati).substr(1) + "\\";
    for (const std::string& name : files.listFiles(radice)) {
        if (const core::DescrizioneDispositivo* d = storico_.dispositivoAccantonato(sotto + name)) ++accantonati_[d];
    }
    const std::vector<CartellaDiLavoro> cartelle = cartelleDiLavoro();
    for (const std::string& avvio : files.listFolders(radice)) {
        for (const std::string& cartella : files.listFolders(radice + "\\" + avvio)) {
            const auto di = std::find_if(cartelle.begin(), cartelle.end(), [&](const CartellaDiLavoro& c) {
                return c.cartella == "\\" + cartella;
            });
            if (di == cartelle.end()) continue;
            accantonati_[di->dispositivo] += files.listFiles(radice + "\\" + avvio + "\\" + cartella).size();
        }
    }
}

}  // namespace pontix::program

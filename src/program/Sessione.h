#pragma once
// Whether the previous run ended cleanly, and what it left untaken in the outboxes: a start
// delivers what a clean end left waiting there, and sets aside only what a run that did not end
// cleanly left behind, what the inboxes hold, and what Gestaro dropped while Pontix was not
// running.
//
// The session file in the program folder is written whole each time (the new contents go in
// the old one's place in one step, flushed through to the disk) in one of two forms:
//   "Pontix sessione", "in corso"          from the start of a run, before anything is delivered;
//   "Pontix sessione", "chiusa", one line   at a clean end ("Esci" answered Yes, the close
//   a file, "fine"                          message, the session ending), once the lanes have
//                                           stopped: each file then in an outbox, by its place
//                                           and its identity (volume, number, size, write time).
// A start reads it first and then marks its own run "in corso". Only once that mark is written
// does it leave in an outbox a file the list names, and only while it is the very same file.
// While the file says "in corso", its write time is when that run started.
//
// Why no crash, at any moment, makes a job be delivered twice:
// - No job that was handed over is ever in an outbox: jobs are handed over from an inbox, and
//   what a close puts back into an outbox are jobs of the queue not yet handed over. So a file
//   a start leaves in an outbox is at worst one that would otherwise have been set aside.
// - A job handed over whose file survived (a crash between the hand-over and its delete) is in
//   an inbox, and the inboxes are always set aside, whatever this file says.
// - A crash before the "chiusa" write, in the middle of the put-back too, leaves "in corso":
//   the next start sets everything aside, as every start did before.
// - A write cut short leaves the old contents whole; a file that is not exactly one of the two
//   forms, up to its "fine", reads as "in corso", never as a licence to deliver.
// - A list serves one start: the start marks its run "in corso" before it leaves anything, so a
//   crash after that sets everything aside, and a start that cannot write its mark leaves
//   nothing in the outboxes.
// - A file Gestaro wrote or replaced under a listed name while Pontix was not running is
//   another file, or the same one with another size or write time: it is set aside.
// - Whatever a lane still does after the list is written (the session ending while a job is on
//   its way) cannot spoil it: a listed file that has moved on into an inbox is set aside from
//   there, and one that came back to its outbox was never handed over.
// The session ending is a clean end with no time to put anything back: what the inboxes hold
// then is set aside at the next start, with its trace, and the outboxes are listed as usual.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Context.h"

namespace pontix::program {

inline constexpr const char* kFileSessione = "\\Sessione.txt";

// A file in an outbox at a clean end: its place below the program folder ("\\Name\\file"), and
// which file it was.
struct Lasciato {
    std::string percorso;
    platform::FileStamp identita;
    bool operator==(const Lasciato&) const = default;
};

enum class FineSessione {
    Sconosciuta,  // no session file: the first run, or a Pontix that kept none
    Regolare,     // "chiusa"
    Interrotta,   // "in corso": a crash, a kill, a hang, a power cut; or a file not whole
};

struct StatoSessione {
    FineSessione fine = FineSessione::Sconosciuta;
    std::vector<Lasciato> lasciati;  // a clean end's only
};

// The file's two forms, and what a text of it says.
std::string testoInCorso();
std::string testoChiusa(const std::vector<Lasciato>& lasciati);
StatoSessione leggiSessione(std::string_view testo);

class Sessione {
public:
    explicit Sessione(core::Context& context) : ctx_(context) {}

    // The run begins: how the previous one ended is read, then this one is marked "in corso".
    void inizia();
    // Whether the start leaves this file of an outbox where it is, for its device to deliver in
    // its turn: the previous run ended cleanly with this very file there, and this run is marked.
    bool daLasciare(const std::string& cartella, const std::string& nome);
    // What the start line adds after a run that did not end cleanly: that it did not, and its
    // report; nothing otherwise.
    const std::string& notaAvvio() const { return nota_; }
    // Whether the previous run did not end cleanly, and the report it left, below the program
    // folder ("Rapporti\Pontix ... .dmp"): nothing when it left none.
    bool interrotta() const { return precedente_.fine == FineSessione::Interrotta; }
    const std::optional<std::string>& rapporto() const { return rapporto_; }
    // A clean end, once the lanes have stopped: the outboxes' files are listed.
    void chiudi();

private:
    std::string percorso() const;
    std::optional<std::string> rapportoDopo(std::uint64_t inizio) const;
    std::string notaInterrotta() const;

    core::Context& ctx_;
    StatoSessione precedente_;
    bool segnata_ = false;  // this run is marked "in corso"
    std::optional<std::string> rapporto_;
    std::string nota_;
};

}  // namespace pontix::program

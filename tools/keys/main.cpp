// PontixKeys: prints the key reference of "_Pontix.ini" (docs/keys.md), or with --ini the
// sample "_Pontix.ini" of the packages (packaging/_Pontix.ini, in the system code page), from
// the program's key table. Tests compare both with the committed files:
//   build/host/bin/PontixKeys > docs/keys.md
//   build/host/bin/PontixKeys --ini > packaging/_Pontix.ini
// For the test harness, which reads the program's facts here rather than keep copies: --tsv
// prints the table a key a line, --intervals the devices' poll interval and full look, and the
// fiscal driver's wait steps.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Corsie.h"
#include "fiscal/ConsegnaMisuratore.h"
#include "program/Dispositivi.h"

namespace {

using pontix::core::ChiaveIni;
using pontix::core::Lettura;

// Wraps the text in a Markdown code span for the table cells. The text goes in unescaped, so a
// backtick would end the span early and a vertical bar would split the table cell.
std::string code(const std::string& text) { return "`" + text + "`"; }

std::string key(const ChiaveIni& chiave) {
    std::string text = code(chiave.nome);
    // The optional texts of a key are tested by their first character, so the table marks "none"
    // with an empty string; a null pointer would be dereferenced here.
    if (*chiave.altraForma) text += " (read as " + code(chiave.altraForma) + ")";
    return text;
}

std::string reading(const ChiaveIni& chiave) {
    // The word stands in for an empty default because a code span around nothing would show as
    // bare backticks.
    const std::string byDefault = *chiave.predefinito ? code(chiave.predefinito) : "empty";
    switch (chiave.lettura) {
    case Lettura::No: return "not read";
    case Lettura::DallaFinestra: return "by that window, " + byDefault;
    case Lettura::Testo: return "text, " + byDefault;
    // Leaves the switch for the return below it. With no default label, a compiler that checks
    // switches can point out a reading added later and not handled here.
    case Lettura::Valore: break;
    }
    return "value, " + byDefault;
}

// The writers are bits of one mask, so a key can have several. They come out in the order of the
// calls below: window and takeover with routine X give "window; takeover (`X`)", and no known bit
// gives an empty cell.
std::string writers(const ChiaveIni& chiave) {
    std::string text;
    const auto add = [&](unsigned flag, const std::string& name) {
        if ((chiave.scrittori & flag) == 0) return;
        if (!text.empty()) text += "; ";
        text += name;
    };
    add(pontix::core::Finestra, "window");
    // The name is built before the flag is tested, so the routine must be a valid string even for
    // keys the takeover doesn't write.
    add(pontix::core::Takeover, std::string("takeover (") + code(chiave.routine) + ")");
    add(pontix::core::HandShake, "hand-shake");
    add(pontix::core::AMano, "nobody (by hand)");
    add(pontix::core::FinestraStorico, "window \"Ultimi lavori\"");
    return text;
}

std::string gestaro(const ChiaveIni& chiave) {
    // Without this return the loop would run once on the empty list and yield an empty code span.
    if (!*chiave.chiaveGestaro) return "";
    std::string text;
    std::string list = chiave.chiaveGestaro;
    // Splits on a comma followed by a space: "A, B" gives A from position 0, then B from position
    // 3, each in its own span, while "A,B" stays one name. A position equal to the size is still
    // valid for substr, which then returns an empty name.
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t comma = list.find(", ", at);
        const std::string one = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        text += (text.empty() ? "" : ", ") + code(one);
        if (comma == std::string::npos) break;
        at = comma + 2;
    }
    return text + (chiave.copiata ? " (copied)" : "");
}

// The keys a shop may set: those the program reads back, but for Gestaro's hand-shake flags and
// what a window keeps of itself.
bool inSample(const ChiaveIni& chiave) {
    // The writers are compared as a whole, not masked: a key written by the hand-shake and also by
    // the window stays in the sample.
    return chiave.lettura != Lettura::No && chiave.lettura != Lettura::DallaFinestra &&
           chiave.scrittori != pontix::core::HandShake;
}

// Each key with its default; a key whose default is empty stands as a comment, because an empty
// value is not always the same as a missing one (Display_Delay then stays empty, not 5).
int printSample() {
    std::puts("; Impostazioni di Pontix, sezione [VARIE], con i valori predefiniti.");
    std::puts("; Le righe che iniziano con il punto e virgola sono commenti; una chiave in commento");
    std::puts("; (\";Chiave=\") vale come assente: il programma usa il suo valore predefinito.");
    std::puts(";");
    std::puts("; Con Gestaro_Setting attivo Pontix prende a ogni avvio le impostazioni di display,");
    std::puts("; misuratore fiscale e stampante di preconto dal file _Local.ini di Gestaro, nella");
    std::puts("; cartella Gestaro_Directory, e le scrive qui; spento valgono quelle scritte qui o");
    // A hex escape takes in every hex digit after it, so the character that follows must not be
    // one; here the colon and the comma end the two escapes.
    std::puts("; salvate dalla finestra. Valori di verit\xE0: -1 vero, 0 falso (caselle: 1 s\xEC, 0 no).");
    std::puts("[VARIE]");
    for (const ChiaveIni& chiave : pontix::program::chiaviIni()) {
        if (!inSample(chiave)) continue;
        // By now the heading and the earlier keys are already on standard output, so only the exit
        // status 1 tells a caller that the sample is incomplete. The message goes to standard
        // error to stay out of a redirected file.
        if (!*chiave.nota) {
            std::fprintf(stderr, "%s has no comment for the sample _Pontix.ini\n", chiave.nome);
            return 1;
        }
        // A default of 5 prints "Name=5" and an empty one ";Name=". The note must be a single
        // line, since only its first line gets the semicolon.
        std::printf("; %s\n%s%s=%s\n", chiave.nota, *chiave.predefinito ? "" : ";", chiave.nome,
                    chiave.predefinito);
    }
    return 0;
}

const char* readingWord(Lettura lettura) {
    switch (lettura) {
    case Lettura::No: return "not-read";
    case Lettura::DallaFinestra: return "by-its-window";
    case Lettura::Testo: return "text";
    case Lettura::Valore: break;
    }
    return "value";
}

std::string writerWords(unsigned scrittori) {
    static constexpr struct {
        unsigned flag;
        const char* word;
    } kWords[] = {{pontix::core::Finestra, "window"},       {pontix::core::Takeover, "takeover"},
                  {pontix::core::HandShake, "hand-shake"}, {pontix::core::AMano, "by-hand"},
                  {pontix::core::FinestraStorico, "history-window"}};
    std::string text;
    for (const auto& [flag, word] : kWords) {
        if ((scrittori & flag) == 0) continue;
        if (!text.empty()) text += ",";
        text += word;
    }
    return text;
}

// A header line, then a key a line, in the table's order; no field holds a tab.
int printTsv() {
    std::puts("key\tread_as\treading\tdefault\twriters\troutine\tgestaro\tcopied");
    for (const ChiaveIni& chiave : pontix::program::chiaviIni()) {
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\t%d\n", chiave.nome,
                    *chiave.altraForma ? chiave.altraForma : chiave.nome, readingWord(chiave.lettura),
                    chiave.predefinito, writerWords(chiave.scrittori).c_str(), chiave.routine,
                    chiave.chiaveGestaro, chiave.copiata ? 1 : 0);
    }
    return 0;
}

// In milliseconds: from the end of a device's look to its next, and the longest its watches'
// silence stands in for its looks; and the wait steps of `MF_Ritardo` a driver's answer gets.
int printIntervals() {
    std::printf("poll_interval_ms\t%lld\n", static_cast<long long>(pontix::program::kIntervalloPolling) * 10);
    std::printf("full_look_ms\t%lld\n", static_cast<long long>(pontix::core::kFiduciaCentesimi) * 10);
    std::printf("answer_wait_steps\t%d\n", pontix::fiscal::kMaxAtteseOutput + 1);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--ini") == 0) return printSample();
    if (argc > 1 && std::strcmp(argv[1], "--tsv") == 0) return printTsv();
    if (argc > 1 && std::strcmp(argv[1], "--intervals") == 0) return printIntervals();
    std::puts("# The keys of `_Pontix.ini`");
    std::puts("");
    std::puts("<!-- Made by tools/keys (build/host/bin/PontixKeys > docs/keys.md) from the program's key");
    std::puts("     table, src/core/ChiaviIni.cpp; a test fails when this file is not what it prints. -->");
    std::puts("");
    std::puts("Every key of section `[VARIE]` of `_Pontix.ini`, in the program folder. Key names match");
    std::puts("without regard to case. *Read as* is how the settings load reads the key and the default it");
    std::puts("takes when the key is missing (*text*: as written; *value*: a text, a number or a truth,");
    std::puts("where `-1` is true and `0` false). *Written by*: the configuration window (\"SALVA");
    std::puts("CONFIGURAZIONE\"), the takeover of Gestaro's settings at every start (only while");
    std::puts("\"Settaggi come Gestaro\" is on, except `Dir_StartUP_Gestaro` and `Cort_StartUP_Gestaro`,");
    std::puts("which always run; and only from a `_Local.ini` that is there: without it the takeover");
    std::puts("changes no key, and `RunTimeGestaro` is written only while it holds nothing), the");
    std::puts("hand-shake with Gestaro, or nobody. *From Gestaro* names the key of section `[Varie]` of");
    std::puts("Gestaro's `_Local.ini` the takeover reads; *copied* means its text is written unchanged.");
    std::puts("The \"Ultimi lavori\" window keeps its own size in a key of its own, which no other part");
    std::puts("of the program reads or writes.");
    std::puts("");
    std::puts("| Key | Read as, default | Written by | From Gestaro | Meaning |");
    std::puts("|---|---|---|---|---|");
    for (const ChiaveIni& chiave : pontix::program::chiaviIni()) {
        std::printf("| %s | %s | %s | %s | %s |\n", key(chiave).c_str(), reading(chiave).c_str(),
                    writers(chiave).c_str(), gestaro(chiave).c_str(), chiave.significato);
    }
    return 0;
}

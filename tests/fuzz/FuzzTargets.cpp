#include "FuzzTargets.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "FuzzWorld.h"
#include "core/IniDocument.h"
#include "core/ProfileStore.h"
#include "core/TextLines.h"
#include "core/Valore.h"
#include "courtesy/FormatiPreconto.h"
#include "display/ConsegnaDisplay.h"
#include "platform/AsciiCase.h"
#include "program/LogProgramma.h"
#include "program/StoricoLavori.h"
#include "receipt/CampiRicevuta.h"
#include "support/ProgramLoop.h"

namespace pontix::fuzz {

namespace {

// An ordinary function, so the message is built before the call even when the check holds.
// Whatever goes into it must therefore be valid in both cases.
void expect(bool holds, const std::string& what) {
    if (!holds) throw Failure(what);
}

// Keeps a missing key apart from an empty one in messages: the first prints as nothing, the second
// as a pair of quotes.
std::string shown(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "nothing"; }

// ---- INI files -------------------------------------------------------------------------------

bool isProfileSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isProfileSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isProfileSpace(text.back())) text.remove_suffix(1);
    // The result is a view into the caller's bytes and lives no longer than they do. Text made of
    // blanks alone comes back empty.
    return text;
}

// The program's section and key names are its own constants: letters, digits and "_".
std::string nameFrom(std::string_view text, const char* fallback) {
    // Other characters are dropped, not refused: "a=b]" becomes "ab". So no bracket, equals sign
    // or blank from the input can change what the name means in the file, and the fallback keeps
    // it from being empty.
    std::string name;
    for (const char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') name += c;
    return name.empty() ? fallback : name;
}

// One write to try and the file it is tried on, held as copies independent of the input.
struct IniWrite {
    std::string section, key, value, file;
};

// "section|key|value" on the first line, the file's bytes after it.
IniWrite iniWriteOf(std::string_view input) {
    // Without a line break the whole input is the file and these defaults are the write, so a
    // plain INI file is a usable input as well.
    IniWrite write{"VARIE", "MF_Vuoto", "-1", std::string(input)};
    const std::size_t lineEnd = input.find('\n');
    if (lineEnd == std::string_view::npos) return write;
    // A CR before the line break stays in the header. nameFrom drops it from the names, but the
    // value can keep it, and iniFile allows for that.
    const std::string_view header = input.substr(0, lineEnd);
    write.file = std::string(input.substr(lineEnd + 1));
    const std::size_t bar1 = header.find('|');
    write.section = nameFrom(header.substr(0, bar1), "VARIE");
    if (bar1 == std::string_view::npos) return write;
    // Only the first two bars divide: "A|B|x|y" gives the value "x|y". With one bar the value is
    // empty, with none the key and value keep their defaults.
    const std::size_t bar2 = header.find('|', bar1 + 1);
    // Without a second bar npos serves as the length and takes the rest. For "AB|CD|1" the bars
    // are at 2 and 5, so the key is the 2 characters from 3.
    write.key = nameFrom(header.substr(bar1 + 1, bar2 == std::string_view::npos ? bar2 : bar2 - bar1 - 1), "MF_Vuoto");
    write.value = bar2 == std::string_view::npos ? "" : std::string(header.substr(bar2 + 1));
    return write;
}

// The section is empty for an entry that stands before the first section line.
struct Name {
    std::string section, key;
};

// Every section and entry name the file holds, found line by line on its own.
std::vector<Name> namesIn(std::string_view bytes) {
    // Each name later costs two lookups through a whole file, so the limit keeps a large input
    // quick. Names past it are not compared.
    constexpr std::size_t kEnough = 64;
    std::vector<Name> names;
    std::string section;
    while (!bytes.empty() && names.size() < kEnough) {
        const std::size_t end = bytes.find('\n');
        const std::string_view line = trimmed(bytes.substr(0, end));
        // The last line may have no line break; emptying the rest then ends the loop.
        bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
        if (line.empty()) continue;
        // Text after the first "]" is ignored, so "[ A ] x" opens section "A". A "[" with no "]"
        // falls through and counts as an entry name.
        if (line.front() == '[' && line.find(']') != std::string_view::npos) {
            section = std::string(trimmed(line.substr(1, line.find(']') - 1)));
            continue;
        }
        // Without "=" the whole line is the name. Odd names do no harm, as the caller only asks
        // that a lookup gives the same answer before and after the write.
        names.push_back({section, std::string(trimmed(line.substr(0, line.find('='))))});
    }
    return names;
}

// What a read of the text layer gives back for a stored value: without enclosing quotes, up to
// a NUL, at most 254 characters.
std::string readBackOf(std::string_view stored) {
    // The size test keeps a lone quote from counting as both opening and closing. Only one pair
    // comes off, and it comes off before the length cut: a quoted value of 256 characters reads
    // back as its full 254.
    if (stored.size() >= 2 && (stored.front() == '"' || stored.front() == '\'') && stored.back() == stored.front())
        stored = stored.substr(1, stored.size() - 2);
    stored = stored.substr(0, stored.find('\0'));
    return std::string(stored.substr(0, core::kLunghezzaMassimaValore));
}

}  // namespace

// Writes one key into an arbitrary file and checks that it reads back, that the other entries
// found keep their values, and that a repeated write changes no byte.
void iniFile(std::string_view input) {
    const IniWrite w = iniWriteOf(input);
    static MemoryFiles files;
    static platform::FixedLocale locale(platform::kItalianNumbers);
    // The store is made anew for each input, while the files and the locale outlive it.
    core::ProfileStore store(files, locale);
    files.clear();
    const std::string path = "C:\\Pontix\\_Pontix.ini";
    files.files[path] = w.file;

    // Read first, so the write meets the bytes the store keeps between reads.
    (void)store.LeggiIni(w.section, w.key, "", path);
    expect(store.ScriviIni(w.section, w.key, w.value, path), "the write failed");
    // A copy, because the second write works on the same map entry and its result is compared with
    // these bytes.
    const std::string after = files.files[path];

    std::string_view written(w.value);
    // An entry is a single line, so only the text before the first CR or LF is expected back,
    // without outer blanks: the value " 5 \rX" must read as "5".
    written = trimmed(written.substr(0, written.find_first_of("\r\n")));
    // The lookup gives the stored text with its quotes, whereas the store's own read takes them
    // off. That is why the two reads are held to different expectations.
    const auto readBack = core::IniDocument::lookup(after, w.section, w.key);
    expect(readBack == std::string(written), "key " + w.key + " reads back " + shown(readBack));
    const std::string read = store.LeggiIni(w.section, w.key, "", path);
    expect(read == readBackOf(written), "the store reads key " + w.key + " back as \"" + read + "\"");

    // The names come from the file as it was before the write. One that the lookup did not find
    // then must still not be found afterwards.
    for (const Name& name : namesIn(w.file)) {
        // Names differing only in case count as the same key, so such an entry is the one just
        // written and may change.
        if (platform::equalsIgnoringCase(name.section, w.section) && platform::equalsIgnoringCase(name.key, w.key)) continue;
        const auto before = core::IniDocument::lookup(w.file, name.section, name.key);
        const auto now = core::IniDocument::lookup(after, name.section, name.key);
        expect(before == now, "[" + name.section + "] " + name.key + " was " + shown(before) + ", now " + shown(now));
    }

    expect(store.ScriviIni(w.section, w.key, w.value, path), "the second write failed");
    expect(files.files[path] == after, "writing the same value again changed the file");

    // The value layer reads the same key for numbers and truths.
    (void)store.LeggiValore(w.key, path);
}

// ---- job files -------------------------------------------------------------------------------

void jobLines(std::string_view input) {
    core::TextLines lines(input);
    // Offset in the input at which the next line has to start.
    std::size_t at = 0;
    while (const auto line = lines.next()) {
        // Compares addresses, so a line must be a view into the input and not a copy.
        expect(line->data() == input.data() + at, "a line does not start where the previous one ended");
        expect(line->find('\r') == std::string_view::npos, "a line holds a CR");
        at += line->size();
        // The last line may end with the input, and this must be seen before the next check reads
        // the byte at that offset.
        if (at == input.size()) break;
        expect(input[at] == '\r', "a line ends without its CR");
        ++at;
        // An LF belongs to the line end only straight after a CR. In "A\r\nB" the offset goes from
        // 1 past both to 3, where "B" must start.
        if (at < input.size() && input[at] == '\n') ++at;
    }
    expect(at == input.size(), "bytes after the last line were not read");
    expect(!lines.next(), "a line after the end");
}

// ---- pre-bill field lines ----------------------------------------------------------------------

void fieldLine(std::string_view input) {
    const auto fields = courtesy::splitFields(input);
    expect(fields.size() <= courtesy::kCampiRiga, "more fields than a line holds");
    expect(input.empty() == fields.empty(), "an empty line has fields, or a full one none");
    // Address at which the next field must begin: the start of the line, then one past each "#".
    const char* next = input.data();
    for (const std::string_view field : fields) {
        expect(field.data() == next, "a field does not follow its \"#\"");
        expect(field.find('#') == std::string_view::npos, "a field holds a \"#\"");
        next = field.data() + field.size() + 1;
        // The end of the input is tested first, so no byte beyond it is read. Text left over after
        // the last permitted field is not checked.
        expect(field.data() + field.size() == input.data() + input.size() || field.data()[field.size()] == '#',
               "a field ends before a \"#\"");
    }

    // Comparing end addresses requires a true tail of the line; even an empty text must point at
    // its end.
    const std::string_view n2 = courtesy::testoN2(input);
    expect(n2.data() + n2.size() == input.data() + input.size(), "a DPT-282 text is not the end of its line");
    // Only the length is compared: "a#b##" has 5 bytes, 3 of them "#", so 2 must remain.
    expect(courtesy::Sostituisci(input, "#", "").size() ==
               input.size() - static_cast<std::size_t>(std::count(input.begin(), input.end(), '#')),
           "Sostituisci left a \"#\" or took another byte");
}

// ---- receipt files -----------------------------------------------------------------------------

void receiptFields(std::string_view input) {
    const auto fields = receipt::leggiCampi(input);
    std::size_t length = 0;
    for (const std::string& field : fields) {
        length += field.size();
        expect(receipt::marcatoreDi(field).size() <= 2, "a marker longer than two characters");
        // A field of 5 characters must have 2 of content; one of 3 or fewer must have none.
        expect(receipt::contenutoDi(field).size() + std::min<std::size_t>(field.size(), 3) == field.size(),
               "a content that is not the field from its fourth character");
    }
    // An upper bound: a reader may leave bytes out, but not make any up.
    expect(length <= input.size(), "fields longer than their file");
    // Cutting at n separators gives at most n + 1 pieces, so "a,b\r" may give up to 3 fields.
    // Fewer are accepted.
    const auto separators = static_cast<std::size_t>(std::count(input.begin(), input.end(), ',') +
                                                     std::count(input.begin(), input.end(), '\r'));
    expect(fields.size() <= separators + 1, "more fields than separators");
}

// ---- display files -----------------------------------------------------------------------------

namespace {

// The widths count text bytes only, without the leading sequence or the ending.
struct Framing {
    const char* type;
    // Where the character after \x1b is itself a hex digit, the literal has to be split, or the
    // escape would swallow it.
    std::string_view first;
    std::size_t firstWidth;
    std::string_view later;
    std::size_t laterWidth;
    std::string_view end;
    bool firstLineOnly;
};

// What each model's line must look like on the port.
constexpr Framing kFramings[] = {
    {"WINCOR-NIXDORF", "\x1b[1;1H", 20, "\x1b[2;1H", 20, "", false},
    {"ASEM", "\x1bQA", 20, "\x1bQB", 20, "\r", false},
    {"KUBE-D", "", 40, "", 0, "", true},
    {"CD1-01", "\x1b" "F A", 20, "\x1b" "F B", 20, "\r", false},
    {"POSLINE", "\x1b" "A", 19, "\x1b" "B", 20, "\r", false},
};

}  // namespace

// The first byte picks the display model, the rest is the display file.
void displayFraming(std::string_view input) {
    if (input.empty()) return;
    // The cast keeps bytes from 0x80 up from becoming a negative index where char is signed. With
    // five framings, "A" (65) picks the first.
    const Framing& framing = kFramings[static_cast<unsigned char>(input.front()) % std::size(kFramings)];
    const std::string_view file = input.substr(1);
    static World world;
    // Clearing comes before the file is put in, since it empties the files too.
    world.clear();
    display::ConfigurazioneDisplay cfg;
    cfg.Display_Type = framing.type;
    cfg.Display_File = "C:\\Pontix\\Display.txt";
    world.files.files[cfg.Display_File] = std::string(file);

    testing::runToEnd(world.context.services.clock, display::ConsegnaDisplay(world.context, cfg).LanciaFileDLY());

    expect(!world.files.fileExists(cfg.Display_File), "the display file was left after it was shown");
    // The bytes on the line, however they were cut into writes.
    std::string expected;
    // Built with the same line reader that jobLines checks. For the first model, "Ciao\r\nEuro"
    // must give its first sequence, "Ciao", its later sequence, "Euro"; a third line would use the
    // later sequence again.
    core::TextLines lines(file);
    for (bool first = true; const auto line = lines.next(); first = false) {
        expected.append(first ? framing.first : framing.later);
        expected.append(line->substr(0, first ? framing.firstWidth : framing.laterWidth)).append(framing.end);
        if (framing.firstLineOnly) break;
    }
    std::string written;
    for (const std::string& piece : world.display.writes) written += piece;
    expect(written == expected, std::string("the lines framed for ") + framing.type + " differ");
}

// ---- numbers in values -------------------------------------------------------------------------

void numberText(std::string_view input) {
    const std::string text(input);
    for (const platform::NumberFormat format : {platform::kItalianNumbers, platform::kEnglishNumbers}) {
        const auto number = core::parseNumber(text, format);
        // Both sides are optional, so text that is no number must also stay none with blanks
        // around it.
        expect(core::parseNumber(" " + text + " ", format) == number, "blanks around a number change it");
        const core::Valore value = core::Valore::testo(text);
        (void)value.toTruth(format);
        (void)value.toInteger(format);
        (void)core::TestoNumerico(value);
        (void)core::TestoVuoto(value);
        // The conversions above run on any text; the checks below need a number.
        if (!number) continue;
        const std::string written = core::formatNumber(*number, format);
        // Compared for exact equality, so formatting may not lose digits that parsing had kept.
        expect(core::parseNumber(written, format) == number, "\"" + written + "\" does not read back as written");
        expect(core::Valore::numero(*number).toInteger(format) == core::roundToInt16(*number),
               "a number and its text round apart");
    }
}

// ---- Pontix.log, read back into the history ------------------------------------------------------

// Every line of a log, whatever it holds: a time that is read is a real one, a job that is read
// is written back as the very text it was read from, and a line written reads back as written.
void logLines(std::string_view input) {
    std::size_t start = 0;
    // The "<=" gives an empty input, or one ending in a line break, a final empty line. The start
    // always moves past the end just found, so the loop stops.
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        std::string_view line = input.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A line that is refused passes; only what the reader accepts is held to the rules.
        if (const auto read = program::leggiRigaLog(line)) {
            const platform::Clock::LocalTime& t = read->quando;
            expect(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour <= 23 && t.minute <= 59 &&
                       t.second >= 0 && t.second <= 59,
                   "a time out of range was read");
            if (const auto job = program::lavoroDaRiga(read->testo)) {
                // The reader must refuse any text that these three parts, joined by " - ", would
                // not reproduce exactly.
                const std::string again =
                    program::nomeDispositivo(job->dispositivo) + " - " + job->file + " - " + program::testoEsito(*job);
                expect(again == read->testo, "\"" + read->testo + "\" reads as a job written \"" + again + "\"");
            }
            // A CR inside the line can still be in the text, and such text is left out of the
            // round trip.
            if (read->testo.find_first_of("\r\n") == std::string::npos) {
                const std::string written = program::rigaLogProgramma(t, read->testo);
                // The reader takes lines without their ending, so the last two characters of the
                // written line are cut off. Only the text is compared, not the time.
                const auto back = program::leggiRigaLog(std::string_view(written).substr(0, written.size() - 2));
                expect(back && back->testo == read->testo, "a written line does not read back");
            }
        }
        start = end + 1;
    }
}

}  // namespace pontix::fuzz

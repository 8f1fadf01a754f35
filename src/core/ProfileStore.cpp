#include "core/ProfileStore.h"

#include "core/IniDocument.h"

namespace pontix::core {

namespace {

// A value wholly enclosed in matching quotes is read without them.
std::string withoutEnclosingQuotes(const std::string& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The reader hands back a C string from a fixed buffer: it ends at the first NUL and is cut.
std::string asReadBack(std::string text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    if (text.size() > kLunghezzaMassimaValore) text.resize(kLunghezzaMassimaValore);
    return text;
}

std::string withoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

std::optional<ProfileStore::Contents> ProfileStore::contentsOf(const std::string& file) {
    if (remembered_ && remembered_->file == file &&
        (readThisTime_ || (remembered_->stamp && files_.stampOf(file) == remembered_->stamp))) {
        readThisTime_ = readingOnce_ > 0;
        return Contents{remembered_->bytes, true};
    }
    if (!files_.readStamped(file, justRead_)) {
        remembered_.reset();
        return std::nullopt;
    }
    // A file written a moment ago has no stamp to trust and is read every time; while it still
    // holds the same bytes, the answers found in them still hold.
    if (!remembered_ || remembered_->file != file) remembered_ = Remembered{file, {}, {}, {}};
    if (remembered_->bytes != justRead_.bytes) {
        remembered_->bytes.swap(justRead_.bytes);
        remembered_->found.clear();
    }
    remembered_->stamp = justRead_.stamp;
    readThisTime_ = readingOnce_ > 0;
    return Contents{remembered_->bytes, false};
}

// In the bytes just given by contentsOf: the flags of a tick are looked up again and again in
// the same bytes, so the last few answers are kept with them.
std::optional<std::string> ProfileStore::lookup(const std::string& section, const std::string& key) {
    constexpr std::size_t kKeptAnswers = 8;
    std::vector<Found>& found = remembered_->found;
    for (const Found& f : found)
        if (f.section == section && f.key == key) return f.value;
    auto value = IniDocument::lookup(remembered_->bytes, section, key);
    if (found.size() == kKeptAnswers) found.erase(found.begin());
    found.push_back(Found{section, key, value});
    return value;
}

std::string ProfileStore::LeggiIni(const std::string& section, const std::string& key,
                                   const std::string& defaultText, const std::string& file) {
    if (contentsOf(file)) {
        if (auto stored = lookup(section, key)) return asReadBack(withoutEnclosingQuotes(*stored));
    }
    return asReadBack(withoutTrailingBlanks(defaultText));
}

bool ProfileStore::ScriviIni(const std::string& section, const std::string& key,
                             const std::string& value, const std::string& file) {
    // Whether the file holds the value already is asked of the file as it is now.
    readThisTime_ = false;
    const auto contents = contentsOf(file);
    // The hand-shake flags are written at every tick, nearly always with the value they hold.
    if (contents && IniDocument::holds(lookup(section, key), value)) return true;
    // A change is made to the file as it is now, never to bytes kept from an earlier read.
    std::optional<std::string> bytes;
    if (contents && !contents->remembered) bytes = std::move(remembered_->bytes);
    else if (contents && files_.readStamped(file, justRead_)) bytes = std::move(justRead_.bytes);
    remembered_.reset();
    // A file that is there but cannot be read (locked, a folder) is never replaced by one that
    // holds only this key: everything stored in it would be lost.
    if (!bytes && files_.entryExists(file)) return refused();
    IniDocument document = IniDocument::parse(bytes.value_or(std::string{}));
    if (!document.setValue(section, key, value) && bytes) return true;
    return files_.replaceContents(file, document.serialize()) || refused();
}

bool ProfileStore::refused() {
    ++refusedWrites_;
    return false;
}

Valore ProfileStore::LeggiValore(const std::string& key, const std::string& file) {
    const std::string text = LeggiIni(kSezioneValori, key, "", file);
    Valore value = Valore::testo(text);
    if (TestoNumerico(value)) {
        if (auto number = parseNumber(text, numberFormat())) value = Valore::numero(*number);
    }
    struct Truth {
        const char* text;
        bool truth;
    };
    static constexpr Truth kTruths[] = {{"Vero", true},   {"Falso", false}, {"True", true},
                                        {"False", false}, {"0", false},     {"-1", true}};
    for (const Truth& t : kTruths) {
        if (value.toText(numberFormat()) == t.text) value = Valore::intero(t.truth);
    }
    return value;
}

Valore ProfileStore::LeggiValoreDef(const std::string& key, const Valore& defaultValue,
                                    const std::string& file) {
    Valore value = LeggiValore(key, file);
    return TestoVuoto(value) ? defaultValue : value;
}

void ProfileStore::ScriviValore(const std::string& key, const std::optional<Valore>& value,
                                const std::string& file) {
    if (TestoVuoto(Valore::testo(key))) return;
    ScriviIni(kSezioneValori, key, value ? value->toText(numberFormat()) : std::string{}, file);
}

bool ProfileStore::LeggiFlag(const std::string& key, const std::string& file) {
    return LeggiValoreDef(key, Valore::intero(true), file).toTruth(numberFormat()).value_or(false);
}

}  // namespace pontix::core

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

std::string ProfileStore::LeggiIni(const std::string& section, const std::string& key,
                                   const std::string& defaultText, const std::string& file) {
    const std::optional<std::string> bytes = files_.readAll(file);
    if (bytes) {
        if (auto stored = IniDocument::lookup(*bytes, section, key))
            return asReadBack(withoutEnclosingQuotes(*stored));
    }
    return asReadBack(withoutTrailingBlanks(defaultText));
}

bool ProfileStore::ScriviIni(const std::string& section, const std::string& key,
                             const std::string& value, const std::string& file) {
    std::optional<std::string> bytes = files_.readAll(file);
    // A file that is there but cannot be read (locked, a folder) is never replaced by one that
    // holds only this key: everything stored in it would be lost.
    if (!bytes && files_.entryExists(file)) return false;
    // The hand-shake flags are written at every tick, nearly always with the value they hold.
    if (bytes && IniDocument::holds(*bytes, section, key, value)) return true;
    IniDocument document = IniDocument::parse(bytes.value_or(std::string{}));
    if (!document.setValue(section, key, value) && bytes) return true;
    return files_.replaceContents(file, document.serialize());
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

}  // namespace pontix::core

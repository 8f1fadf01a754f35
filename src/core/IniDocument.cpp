#include "core/IniDocument.h"

#include <algorithm>
#include <array>

#include "platform/AsciiCase.h"

namespace pontix::core {

namespace {

// The profile functions treat ^Z (an old end-of-file mark) as white space too.
constexpr auto kProfileSpace = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : {' ', '\t', '\r', '\n', '\v', '\f', '\x1a'}) table[c] = true;
    return table;
}();

bool isProfileSpace(char c) { return kProfileSpace[static_cast<unsigned char>(c)]; }

std::string_view trimProfileSpace(std::string_view text) {
    while (!text.empty() && isProfileSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isProfileSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A written value loses its leading blanks; trailing ones stay until the next read. It ends at
// a line break: the rest would become lines of its own, entries or sections nobody wrote.
std::string_view asStored(std::string_view value) {
    value = value.substr(0, value.find_first_of("\r\n"));
    while (!value.empty() && isProfileSpace(value.front())) value.remove_prefix(1);
    return value;
}

}  // namespace

namespace {

// One line of the file as the profile functions see it.
struct Line {
    bool isSection = false;
    std::string_view name;
    bool hasValue = false;        // false: a line without "="
    std::string_view rawValue;    // after "=", blanks not yet taken off
    std::string_view value() const { return trimProfileSpace(rawValue); }
};

// Calls `visit` with every non-blank line, blanks taken off, until it returns false.
// Lines end at LF.
template <typename Visit>
void forEachLine(std::string_view rest, Visit&& visit) {
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = trimProfileSpace(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (!line.empty() && !visit(line)) return;
    }
}

// A "[" line without "]" is an entry, not a section header.
std::optional<std::string_view> sectionNameOf(std::string_view line) {
    if (line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trimProfileSpace(line.substr(1, close - 1));
}

Line parseLine(std::string_view line) {
    Line parsed;
    if (const auto section = sectionNameOf(line)) {
        parsed.isSection = true;
        parsed.name = *section;
    } else if (const std::size_t equals = line.find('='); equals == std::string_view::npos) {
        parsed.name = line;
    } else {
        parsed.name = trimProfileSpace(line.substr(0, equals));
        parsed.hasValue = true;
        parsed.rawValue = line.substr(equals + 1);
    }
    return parsed;
}

// Whether an entry line is named `key`: the key, then blanks, then "=" or the end of the line.
// The same answer as parseLine(line).name, without taking every line apart.
bool entryNamed(std::string_view line, std::string_view key) {
    if (line.size() < key.size() || !platform::equalsIgnoringCase(line.substr(0, key.size()), key)) return false;
    std::string_view rest = line.substr(key.size());
    while (!rest.empty() && isProfileSpace(rest.front())) rest.remove_prefix(1);
    return rest.empty() || rest.front() == '=';
}

}  // namespace

IniDocument IniDocument::parse(const std::string& bytes) {
    IniDocument document;
    document.sections_.push_back(Section{{}, {}, false});
    forEachLine(bytes, [&](std::string_view text) {
        const Line line = parseLine(text);
        if (line.isSection) {
            document.sections_.push_back(Section{std::string(line.name), {}});
        } else {
            std::optional<std::string> value;
            if (line.hasValue) value.emplace(line.value());
            document.sections_.back().entries.push_back(Entry{std::string(line.name), std::move(value)});
        }
        return true;
    });
    return document;
}

// Found without building the document: a read costs little more than reading the file.
std::optional<std::string> IniDocument::lookup(std::string_view bytes, std::string_view section,
                                               std::string_view key) {
    section = trimProfileSpace(section);
    key = trimProfileSpace(key);
    enum class Where { Before, Inside, After } where = section.empty() ? Where::Inside : Where::Before;
    std::optional<std::string> found;
    forEachLine(bytes, [&](std::string_view text) {
        if (const auto name = sectionNameOf(text)) {
            if (where == Where::Inside) where = Where::After;
            else if (where == Where::Before && platform::equalsIgnoringCase(*name, section)) where = Where::Inside;
            return where != Where::After;
        }
        if (where != Where::Inside || !entryNamed(text, key)) return true;
        const Line line = parseLine(text);
        if (line.hasValue) found.emplace(line.value());
        return false;
    });
    return found;
}

std::string IniDocument::serialize() const {
    std::string out;
    for (const Section& section : sections_) {
        // A section named "[]" keeps its header, or its entries would join the section before.
        if (section.headed) out += "[" + section.name + "]\r\n";
        for (const Entry& entry : section.entries) {
            out += entry.name;
            if (entry.value) out += "=" + *entry.value;
            out += "\r\n";
        }
    }
    return out;
}

IniDocument::Section* IniDocument::findSection(const std::string& name) {
    const std::string wanted(trimProfileSpace(name));
    for (Section& section : sections_) {
        if (platform::equalsIgnoringCase(section.name, wanted)) return &section;
    }
    return nullptr;
}

bool IniDocument::holds(const std::optional<std::string>& stored, std::string_view value) {
    return stored && *stored == asStored(value);
}

bool IniDocument::setValue(const std::string& section, const std::string& key,
                           const std::string& value) {
    const std::string stored(asStored(value));
    Section* target = findSection(section);
    if (target == nullptr) {
        sections_.push_back(Section{std::string(trimProfileSpace(section)), {}});
        target = &sections_.back();
    }
    const std::string wanted(trimProfileSpace(key));
    for (Entry& entry : target->entries) {
        if (!platform::equalsIgnoringCase(entry.name, wanted)) continue;
        if (entry.value == stored) return false;
        entry.value = stored;
        return true;
    }
    target->entries.push_back(Entry{wanted, stored});
    return true;
}

}  // namespace pontix::core

#include "core/IniDocument.h"

#include <algorithm>

namespace pontix::core {

namespace {

// The profile functions treat ^Z (an old end-of-file mark) as white space too.
bool isProfileSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' ||
           c == '\x1a';
}

char foldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view trimProfileSpace(std::string_view text) {
    while (!text.empty() && isProfileSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isProfileSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return foldCase(x) == foldCase(y); });
}

IniDocument IniDocument::parse(const std::string& bytes) {
    IniDocument document;
    document.sections_.push_back(Section{});
    std::string_view rest(bytes);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = trimProfileSpace(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.empty()) continue;

        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close != std::string_view::npos) {
                document.sections_.push_back(
                    Section{std::string(trimProfileSpace(line.substr(1, close - 1))), {}});
                continue;
            }
        }
        Entry entry;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            entry.name = std::string(line);
        } else {
            entry.name = std::string(trimProfileSpace(line.substr(0, equals)));
            entry.value = std::string(trimProfileSpace(line.substr(equals + 1)));
        }
        document.sections_.back().entries.push_back(std::move(entry));
    }
    return document;
}

std::string IniDocument::serialize() const {
    std::string out;
    for (const Section& section : sections_) {
        if (!section.name.empty()) out += "[" + section.name + "]\r\n";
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
        if (equalsIgnoringCase(section.name, wanted)) return &section;
    }
    return nullptr;
}

const IniDocument::Section* IniDocument::findSection(const std::string& name) const {
    return const_cast<IniDocument*>(this)->findSection(name);
}

std::optional<std::string> IniDocument::value(const std::string& section,
                                              const std::string& key) const {
    const Section* found = findSection(section);
    if (found == nullptr) return std::nullopt;
    const std::string wanted(trimProfileSpace(key));
    for (const Entry& entry : found->entries) {
        if (equalsIgnoringCase(entry.name, wanted)) return entry.value;
    }
    return std::nullopt;
}

bool IniDocument::setValue(const std::string& section, const std::string& key,
                           const std::string& value) {
    std::string stored(value);
    stored.erase(0, std::min(stored.size(), static_cast<std::size_t>(std::find_if_not(
                                                stored.begin(), stored.end(), isProfileSpace) -
                                            stored.begin())));
    Section* target = findSection(section);
    if (target == nullptr) {
        sections_.push_back(Section{std::string(trimProfileSpace(section)), {}});
        target = &sections_.back();
    }
    const std::string wanted(trimProfileSpace(key));
    for (Entry& entry : target->entries) {
        if (!equalsIgnoringCase(entry.name, wanted)) continue;
        if (entry.value == stored) return false;
        entry.value = stored;
        return true;
    }
    target->entries.push_back(Entry{wanted, stored});
    return true;
}

}  // namespace pontix::core

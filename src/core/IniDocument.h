#pragma once
// The private-profile file format, read and written the way the platform's own profile
// functions do: a file is parsed into sections of entries and written back whole, so that a
// file we write is byte for byte the file the platform would have written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pontix::core {

class IniDocument {
public:
    static IniDocument parse(const std::string& bytes);
    // The stored value of the first entry named `key` (names match without regard to case) in
    // the first section of that name; nothing when the section, the key or its "=" is missing.
    static std::optional<std::string> lookup(std::string_view bytes, std::string_view section,
                                             std::string_view key);
    // Whether writing `value` over the `stored` value of a key (from lookup) would leave the
    // file as it is.
    static bool holds(const std::optional<std::string>& stored, std::string_view value);
    std::string serialize() const;

    // Replaces the first matching entry's value, or appends the entry at the end of its
    // section, or appends the section at the end of the file. False when nothing changed.
    bool setValue(const std::string& section, const std::string& key, const std::string& value);

private:
    struct Entry {
        std::string name;
        std::optional<std::string> value;  // nothing: a line without "="
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        bool headed = true;  // false: the entries before the first section header
    };

    Section* findSection(const std::string& name);

    std::vector<Section> sections_;
};

}  // namespace pontix::core

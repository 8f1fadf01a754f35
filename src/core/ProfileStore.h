#pragma once
// The profile store: the only code that reads or writes INI files. Every read and write goes to
// the file, so another process's change is seen at the next read; only the bytes of a file whose
// stamp shows it unchanged since it was last read are not read again.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Valore.h"
#include "platform/Files.h"
#include "platform/Locale.h"

namespace pontix::core {

// The one section of the program's own file: the value layer names it "VARIE", the callers of
// the text layer "Varie" (section names match without regard to case).
inline constexpr const char* kSezioneValori = "VARIE";
inline constexpr const char* kVarie = "Varie";

class ProfileStore {
public:
    ProfileStore(platform::Files& files, platform::Locale& locale) : files_(files), locale_(locale) {}

    // Text layer.
    std::string LeggiIni(const std::string& section, const std::string& key,
                         const std::string& defaultText, const std::string& file);
    bool ScriviIni(const std::string& section, const std::string& key, const std::string& value,
                   const std::string& file);

    // Value layer, on section "VARIE".
    Valore LeggiValore(const std::string& key, const std::string& file);
    Valore LeggiValoreDef(const std::string& key, const Valore& defaultValue,
                          const std::string& file);
    void ScriviValore(const std::string& key, const std::optional<Valore>& value,
                      const std::string& file);
    // A hand-shake flag: a missing or blank one counts as true, a word that is no number as
    // false, so it holds its device back.
    bool LeggiFlag(const std::string& key, const std::string& file);

    platform::NumberFormat numberFormat() { return locale_.numberFormat(); }
    // The writes refused so far (a read-only file, a full disk): a caller that must know whether
    // all of its writes went compares the count before and after them.
    std::size_t refusedWrites() const { return refusedWrites_; }

    // While one lives, a file is read once for all the keys read from it (as long as nothing
    // is written to it): a load of every key reads them all as they stood at one moment, and
    // does not read a file written a moment ago once a key.
    class ReadOnce {
    public:
        explicit ReadOnce(ProfileStore& store) : store_(store) { ++store_.readingOnce_; }
        ~ReadOnce() {
            if (--store_.readingOnce_ == 0) store_.readThisTime_ = false;
        }
        ReadOnce(const ReadOnce&) = delete;
        ReadOnce& operator=(const ReadOnce&) = delete;

    private:
        ProfileStore& store_;
    };

private:
    // A tick reads and writes its flags in the same file several times, and that file may be
    // large: its bytes are kept while its stamp says it is as it was read.
    struct Found {
        std::string section;
        std::string key;
        std::optional<std::string> value;
    };
    struct Remembered {
        std::string file;
        std::optional<platform::FileStamp> stamp;
        std::string bytes;
        std::vector<Found> found;  // the keys looked up in these bytes, a few
    };
    struct Contents {
        std::string_view bytes;  // valid until the next read or write
        bool remembered;         // the bytes were not read from the file this time
    };
    std::optional<Contents> contentsOf(const std::string& file);
    std::optional<std::string> lookup(const std::string& section, const std::string& key);
    // Counts a refused write; false.
    bool refused();

    platform::Files& files_;
    platform::Locale& locale_;
    std::optional<Remembered> remembered_;
    platform::StampedBytes justRead_;  // the room each read of a file goes into
    std::size_t refusedWrites_ = 0;
    int readingOnce_ = 0;
    bool readThisTime_ = false;  // the kept bytes were read (or found unchanged) within a ReadOnce
};

// Longest text a read gives back: the platform's read buffer of 255 characters, less the NUL.
inline constexpr std::size_t kLunghezzaMassimaValore = 254;

}  // namespace pontix::core

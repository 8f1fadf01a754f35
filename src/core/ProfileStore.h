#pragma once
// The profile store: the only code that reads or writes INI files. Nothing is cached: every
// read and write goes to the file, so another process's change is seen at the next read.
#include <optional>
#include <string>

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

    platform::NumberFormat numberFormat() { return locale_.numberFormat(); }

private:
    platform::Files& files_;
    platform::Locale& locale_;
};

// Longest text a read gives back: the platform's read buffer of 255 characters, less the NUL.
inline constexpr std::size_t kLunghezzaMassimaValore = 254;

}  // namespace pontix::core

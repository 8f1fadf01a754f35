#pragma once
// The lines of a file from its last to its first, read a block at a time from its end, for a
// reader that needs only the newest lines of a log however large the log has grown: what is held
// at any moment is one block and the line it cuts. A line longer than `rigaMassima` (none of the
// log's lines is anywhere near that long) is passed over whole.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Files.h"

namespace pontix::program {

class RigheAllIndietro {
public:
    static constexpr std::size_t kBlocco = std::size_t{64} * 1024;
    static constexpr std::size_t kRigaMassima = std::size_t{64} * 1024;

    RigheAllIndietro(platform::Files& files, std::string path, std::size_t blocco = kBlocco,
                     std::size_t rigaMassima = kRigaMassima);

    // The line before the one given last, the file's last line first, without its line end (LF,
    // or CR LF): the lines a reader going forward would find, split at each LF, the empty text
    // after a final one left out. Nothing once the start of the file is passed, or when the file
    // cannot be read.
    std::optional<std::string> precedente();

private:
    bool leggiBlocco();

    platform::Files& files_;
    std::string path_;
    std::size_t blocco_;
    std::size_t rigaMassima_;
    std::optional<std::uint64_t> inizio_;  // where the block held begins; none before the first read
    std::string letti_;   // the bytes before the end of the line being put together, as far as read
    std::string resto_;   // the part of that line read in later blocks
    bool troppoLunga_ = false;  // the line being put together is passed over
    bool ultima_ = true;        // it is the file's last: left out when it is empty
    bool finita_ = false;
};

}  // namespace pontix::program

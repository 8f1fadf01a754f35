#pragma once
// The set-aside jobs as the history lists them: the folder that holds one, opened for the user,
// and a job sent back to its device by hand, after a question, at most once.
#include <cstdint>
#include <optional>
#include <string>

#include "core/Context.h"
#include "program/StoricoLavori.h"

namespace pontix::program {

class LavoriAccantonati {
public:
    LavoriAccantonati(core::Context& context, const StoricoLavori& storico) : ctx_(context), storico_(storico) {}

    // The folder that holds the entry's set-aside job, while it is there.
    std::optional<std::string> cartella(const VoceStorico& voce) const;
    // Shows that folder; false when the entry has none.
    bool apriCartella(std::uint64_t numero);
    // The job is still where it was set aside, was never sent again, and its device takes jobs
    // from an outbox.
    bool rimandabile(const VoceStorico& voce) const;
    // Asks, naming the device; after a Yes the job goes back into its device's outbox, behind
    // what waits there, and the history records it. True when it went.
    bool rimanda(std::uint64_t numero);

private:
    bool chiedi(const VoceStorico& voce);
    bool sposta(const VoceStorico& voce);

    core::Context& ctx_;
    const StoricoLavori& storico_;
    bool chiedendo_ = false;
};

}  // namespace pontix::program

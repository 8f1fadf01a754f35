#pragma once
#include <string>

#include "core/Context.h"

namespace pontix::display {

class DisplayOutput {
public:
    explicit DisplayOutput(core::Context& context) : ctx_(context) {}

    void LanciaFileDLY();

private:
    [[maybe_unused]] core::Context& ctx_;
};

}  // namespace pontix::display

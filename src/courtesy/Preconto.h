#pragma once
#include <string>

#include "core/Context.h"

namespace pontix::courtesy {

class Preconto {
public:
    explicit Preconto(core::Context& context) : ctx_(context) {}

    void LanciaFileCort(const std::string& job);

private:
    [[maybe_unused]] core::Context& ctx_;
};

}  // namespace pontix::courtesy

#pragma once
#include "core/Context.h"

namespace pontix::display {

class DisplaySettings {
public:
    explicit DisplaySettings(core::Context& context) : ctx_(context) {}

    void DLY_StartUP_Valori();
    void DLY_StartUP_Gestaro();

private:
    core::Context& ctx_;
};

}  // namespace pontix::display

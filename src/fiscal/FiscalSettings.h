#pragma once
#include "core/Context.h"

namespace pontix::fiscal {

class FiscalSettings {
public:
    explicit FiscalSettings(core::Context& context) : ctx_(context) {}

    void MF_StartUP_Valori();
    void MF_StartUP_Gestaro();

private:
    [[maybe_unused]] core::Context& ctx_;
};

}  // namespace pontix::fiscal

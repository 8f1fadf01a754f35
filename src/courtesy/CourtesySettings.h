#pragma once
#include "core/Context.h"

namespace pontix::courtesy {

class CourtesySettings {
public:
    explicit CourtesySettings(core::Context& context) : ctx_(context) {}

    void Cort_StartUP_Valori();
    void Cort_StartUP_Gestaro();

private:
    [[maybe_unused]] core::Context& ctx_;
};

}  // namespace pontix::courtesy

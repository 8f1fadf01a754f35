#include "courtesy/CanalePreconto.h"

#include "courtesy/ChiaviPreconto.h"

namespace pontix::courtesy {

core::InboxTransfer::Canale canalePreconto(core::InboxTransfer::Consegna consegna) {
    return {kCodicePreconto, kCort_Vuoto, core::Dispositivo::Preconto, std::move(consegna), {}};
}

}  // namespace pontix::courtesy

#include "courtesy/Preconto.h"

namespace pontix::courtesy {

void Preconto::LanciaFileCort(const std::string&) {}

}  // namespace pontix::courtesy

#include "courtesy/PortaPreconto.h"

namespace pontix::courtesy {

std::string chiusuraPreconto() {
    std::string bytes;
    for (int blank = 0; blank < 5; ++blank) bytes += " \r\n";
    return bytes + "\x1bm";
}

bool impostaPortaPreconto(core::Context& ctx) {
    platform::SerialPort& porta = ctx.services.COMPreconto;
    const auto numero = ctx.cfg.Cort_Com.toInteger(ctx.numbers());
    if (numero) porta.setPortNumber(*numero);
    porta.setSettings(ctx.cfg.Cort_Sett);
    porta.setOutputBufferSize(1024);
    porta.setInputBufferSize(2048);
    porta.setHandshaking(platform::Handshaking::None);
    porta.setInputMode(platform::InputMode::Text);
    return numero.has_value();
}

}  // namespace pontix::courtesy

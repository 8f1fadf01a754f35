#include "courtesy/PortaPreconto.h"

#include <algorithm>
#include <cstdlib>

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

std::size_t byteInUnVentesimo(const std::string& impostazioni) {
    constexpr std::size_t kBitPerByte = 10;  // start, eight data, stop
    constexpr std::size_t kMinimo = 16;
    const long baud = std::strtol(impostazioni.c_str(), nullptr, 10);
    if (baud <= 0) return kMinimo;
    return std::max(kMinimo, static_cast<std::size_t>(baud) / kBitPerByte / 20);
}

core::Task<bool> scriviAPezzi(core::Context& ctx, platform::SerialPort& porta, std::string bytes) {
    const std::size_t pezzo = byteInUnVentesimo(porta.settings());
    for (std::size_t from = 0; from < bytes.size(); from += pezzo) {
        if (from > 0) co_await core::Cedi(ctx.services.clock);  // the job in hand is finished even when closing
        if (porta.write(bytes.substr(from, pezzo)) != platform::Written::All) co_return false;
    }
    co_return true;
}

}  // namespace pontix::courtesy

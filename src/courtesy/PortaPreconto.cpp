#include "courtesy/PortaPreconto.h"

#include <algorithm>
#include <cstdlib>

#include "core/WhileRunning.h"

namespace pontix::courtesy {

std::string chiusuraPreconto() {
    std::string bytes;
    for (int blank = 0; blank < 5; ++blank) bytes += " \r\n";
    return bytes + "\x1bm";
}

namespace {

bool sullaLinea = false;

void imposta(platform::SerialPort& porta, int numero, const std::string& impostazioni) {
    porta.setPortNumber(numero);
    porta.setSettings(impostazioni);
    porta.setOutputBufferSize(1024);
    porta.setInputBufferSize(2048);
    porta.setHandshaking(platform::Handshaking::None);
    porta.setInputMode(platform::InputMode::Text);
}

}  // namespace

bool impostaPortaPreconto(core::Context& ctx, const ConfigurazionePreconto& cfg) {
    platform::SerialPort& porta = ctx.services.porta(kPortaPreconto);
    const auto numero = cfg.Cort_Com.toInteger(ctx.numbers());
    imposta(porta, numero ? *numero : porta.portNumber(), cfg.Cort_Sett);
    return numero.has_value();
}

std::size_t byteInUnVentesimo(const std::string& impostazioni) {
    constexpr std::size_t kBitPerByte = 10;  // start, eight data, stop
    constexpr std::size_t kMinimo = 16;
    const long baud = std::strtol(impostazioni.c_str(), nullptr, 10);
    if (baud <= 0) return kMinimo;
    return std::max(kMinimo, static_cast<std::size_t>(baud) / kBitPerByte / 20);
}

bool precontoSullaLinea() { return sullaLinea; }

// The program's context outlives every pre-bill.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
core::Task<bool> scriviPreconto(core::Context& ctx, std::string bytes) {
    platform::SerialPort& porta = ctx.services.porta(kPortaPreconto);
    // Held while a pre-bill's pieces go out, released however its sending ends.
    const core::WhileRunning held(sullaLinea);
    const int numero = porta.portNumber();
    const std::string impostazioni = porta.settings();
    const std::size_t pezzo = byteInUnVentesimo(impostazioni);
    for (std::size_t from = 0; from < bytes.size(); from += pezzo) {
        if (from > 0) {
            co_await core::Cedi(ctx.services.clock);  // finished even when the program is closing
            imposta(porta, numero, impostazioni);
        }
        if (!porta.isOpen()) porta.open();
        if (porta.write(bytes.substr(from, pezzo)) != platform::Written::All) co_return false;
    }
    co_return true;
}

}  // namespace pontix::courtesy

/*
 * Prepares the courtesy serial port, builds the closing bytes and sends pre-bills over the line. A
 * flag private to this code marks a sending under way, and the test print asks for it before
 * touching the port. Callers set the port up and open it before sending.
 */
#include "courtesy/PortaPreconto.h"

#include <utility>

#include "core/LineaSeriale.h"
#include "core/WhileRunning.h"

namespace pontix::courtesy {

std::string chiusuraPreconto() {
    std::string bytes;
    // Three bytes a turn, so 15 in all, and 17 with the two of the escape sequence.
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
    // Line settings, buffers and modes are applied even when the number is unusable; only the
    // return value tells the caller not to print.
    imposta(porta, numero ? *numero : porta.portNumber(), cfg.Cort_Sett);
    return numero.has_value();
}

bool precontoSullaLinea() { return sullaLinea; }

// The program's context outlives every pre-bill.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
core::Task<bool> scriviPreconto(core::Context& ctx, std::string bytes) {
    // Held while a pre-bill's pieces go out, released however its sending ends.
    const core::WhileRunning held(sullaLinea);
    co_return co_await core::scriviAPezzi(ctx.services.clock, ctx.services.porta(kPortaPreconto), std::move(bytes)) ==
              platform::Written::All;
}

}  // namespace pontix::courtesy

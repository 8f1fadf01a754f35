#include "core/LineaSeriale.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace pontix::core {

namespace {

void riprendiLaPorta(platform::SerialPort& porta, int numero, const std::string& impostazioni) {
    porta.setPortNumber(numero);
    porta.setSettings(impostazioni);
    if (!porta.isOpen()) porta.open();
}

}  // namespace

std::size_t byteInUnVentesimo(const std::string& impostazioni) {
    constexpr std::size_t kBitPerByte = 10;  // start, eight data, stop
    constexpr std::size_t kMinimo = 16;
    const long baud = std::strtol(impostazioni.c_str(), nullptr, 10);
    if (baud <= 0) return kMinimo;
    return std::max(kMinimo, static_cast<std::size_t>(baud) / kBitPerByte / 20);
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the clock and the port are the program's, and outlive every text sent
Task<platform::Written> scriviAPezzi(platform::Clock& clock, platform::SerialPort& porta, std::string bytes) {
    const int numero = porta.portNumber();
    const std::string impostazioni = porta.settings();
    const std::size_t pezzo = byteInUnVentesimo(impostazioni);
    constexpr std::size_t kVentesimiInUnSecondo = 20;
    std::size_t inviati = 0;
    std::size_t prossimo = pezzo;
    std::size_t dalTurno = 0;  // bytes taken at once since the last turn
    std::int64_t dal = clock.nowHundredths();
    while (inviati < bytes.size()) {
        riprendiLaPorta(porta, numero, impostazioni);
        if (!porta.startWrite(bytes.substr(inviati, prossimo))) break;
        std::optional<std::size_t> presi = porta.sent();
        const bool subito = presi.has_value();
        while (!presi) {
            co_await Attesa(clock, 1);
            presi = porta.sent();
        }
        if (*presi == 0) break;
        inviati += *presi;
        if (!subito) {
            prossimo = pezzo;
            dalTurno = 0;
            dal = clock.nowHundredths();
            continue;
        }
        prossimo = std::min(2 * prossimo, kVentesimiInUnSecondo * pezzo);
        dalTurno += *presi;
        // Finished even when the program is closing: a turn, not a stop.
        if ((dalTurno >= kPezziPerTurno * pezzo || clock.nowHundredths() > dal) && inviati < bytes.size()) {
            co_await Cedi(clock);
            dalTurno = 0;
            dal = clock.nowHundredths();
        }
    }
    if (inviati == bytes.size()) co_return platform::Written::All;
    co_return inviati == 0 ? platform::Written::Nothing : platform::Written::Part;
}

}  // namespace pontix::core

#include "core/Stampante.h"

#include <cstdint>

namespace pontix::core {

namespace {

// How often a device waiting for the printers looks whether they are free, in hundredths.
constexpr std::int64_t kPassoAttesaStampante = 1;

}  // namespace

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the clock and the printers' hold are the program's, and outlive every wait
Task<> stampantiLibere(platform::Clock& clock, const Stampanti& stampanti) {
    while (!stampanti.libere()) co_await Attesa(clock, kPassoAttesaStampante);
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the clock and the printer are the program's, and outlive every job
Task<bool> stampaAPagine(platform::Clock& clock, platform::Printing& printer, std::string testo) {
    bool stampato = true;
    for (std::size_t da = 0;;) {
        const platform::PrintedPart parte = printer.printLineFrom(testo, da);
        stampato = parte.printed && stampato;
        // A page ended or begun: the others' turn before the next.
        if (!parte.done || parte.newPage) co_await Cedi(clock);
        if (parte.done) co_return stampato;
        da = parte.rest;
    }
}

}  // namespace pontix::core

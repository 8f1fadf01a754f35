// PontixDisplay: a virtual customer display for integrators. It listens on a serial port (a COM
// port on Windows, a pty or device path on the host) and prints, as text, the two rows a real
// display of the chosen model would show after each display file Pontix sends.
//
//   PontixDisplay --model ASEM --port COM6 [--settings 9600,N,8,1] [--once] [--gap MS]
//
// A frame is the bytes that arrive together: it ends when the line has been quiet for --gap
// milliseconds (default 150). With --once the screen after the first frame is printed and the
// program ends. Rows are printed as the display's bytes, in the system code page.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "display/ModelliDisplay.h"
#include "platform/SerialInput.h"
#include "tools/virtual-display/SchermoVirtuale.h"

namespace {

struct Options {
    std::string model;
    std::string port;
    std::string settings = "9600,N,8,1";
    bool once = false;
    int gapMs = 150;
};

void printUsage() {
    std::fputs("usage: PontixDisplay --model MODEL --port PORT [--settings 9600,N,8,1] [--once] [--gap MS]\n"
               "models:",
               stderr);
    for (const auto& modello : pontix::display::modelliDisplay())
        std::fprintf(stderr, " %.*s", static_cast<int>(modello.nome.size()), modello.nome.data());
    std::fputs("\n", stderr);
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--once") options.once = true;
        else if (arg == "--model" && hasValue) options.model = argv[++i];
        else if (arg == "--port" && hasValue) options.port = argv[++i];
        else if (arg == "--settings" && hasValue) options.settings = argv[++i];
        else if (arg == "--gap" && hasValue) options.gapMs = std::atoi(argv[++i]);
        else return std::nullopt;
    }
    if (options.model.empty() || options.port.empty() || options.gapMs <= 0) return std::nullopt;
    return options;
}

void printScreen(const pontix::tools::SchermoVirtuale& schermo, bool once) {
    for (const std::string& riga : schermo.righe()) {
        std::fwrite(riga.data(), 1, riga.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (!once) std::fputs("--------------------\n", stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) {
        printUsage();
        return 2;
    }
    const pontix::display::Modello* modello = pontix::display::modelloDi(options->model);
    if (!modello) {
        std::fprintf(stderr, "unknown model \"%s\"\n", options->model.c_str());
        printUsage();
        return 2;
    }
    auto line = pontix::platform::openSerialInput(options->port, options->settings);
    if (!line) {
        std::fprintf(stderr, "cannot open port %s with %s\n", options->port.c_str(), options->settings.c_str());
        return 1;
    }
    pontix::tools::SchermoVirtuale schermo(*modello);
    std::string frame;
    for (;;) {
        const auto bytes = line->read(frame.empty() ? 1000 : options->gapMs);
        if (bytes && !bytes->empty()) {
            frame += *bytes;
            continue;
        }
        if (!frame.empty()) {
            schermo.mostra(frame);
            frame.clear();
            printScreen(schermo, options->once);
            if (options->once) return 0;
        }
        if (!bytes) {
            std::fprintf(stderr, "the line on %s is gone\n", options->port.c_str());
            return 1;
        }
    }
}

#pragma once
// The two rows a customer display shows, read back from the bytes its model's framing puts on
// the line. The framing is the display output's own table, so a model framed there is read
// back here with no second description of it.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "display/ModelliDisplay.h"

namespace pontix::tools {

class SchermoVirtuale {
public:
    explicit SchermoVirtuale(const display::Modello& modello) : modello_(modello) {}

    // One frame: the bytes of one display file as they came down the line.
    void mostra(std::string_view bytes);
    const std::array<std::string, 2>& righe() const { return righe_; }

private:
    void mostraSenzaComandi(std::string_view bytes);
    void iniziaRiga(std::size_t riga);
    void scrivi(char carattere);

    const display::Modello& modello_;
    std::array<std::string, 2> righe_;
    bool inRiga_ = false;
    std::size_t riga_ = 0;
    std::size_t colonna_ = 0;
};

}  // namespace pontix::tools

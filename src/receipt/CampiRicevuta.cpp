/*
 * Splits receipt bytes into fields in one forward pass, and cuts a field into marker and content.
 * The reader's methods share the position at_: each starts where the last one stopped, and
 * prossimo runs them in the order blanks, value, leftovers, separator.
 */
#include "receipt/CampiRicevuta.h"

#include <cstddef>

namespace pontix::receipt {

namespace {

class LettoreCampi {
public:
    explicit LettoreCampi(std::string_view bytes) : bytes_(bytes) {}

    std::vector<std::string> tutti() {
        std::vector<std::string> campi;
        while (at_ < bytes_.size()) campi.push_back(prossimo());
        return campi;
    }

private:
    std::string prossimo() {
        while (at_ < bytes_.size() && bytes_[at_] == ' ') ++at_;
        // An unquoted value already ends at the separator, so the second call takes nothing; from
        // "A,B"x,C the fields are A,B and C.
        std::string campo = at_ < bytes_.size() && bytes_[at_] == '"' ? traVirgolette() : finoAlSeparatore();
        // What stands after a closing quote is no part of any field.
        finoAlSeparatore();
        // Each call moves at_ past a separator or to the end, which is what ends the loop in
        // tutti.
        saltaSeparatore();
        return campo;
    }

    std::string traVirgolette() {
        const std::size_t start = at_ + 1;
        const std::size_t end = bytes_.find('"', start);
        at_ = end == std::string_view::npos ? bytes_.size() : end + 1;
        return std::string(bytes_.substr(start, (end == std::string_view::npos ? bytes_.size() : end) - start));
    }

    std::string finoAlSeparatore() {
        const std::size_t start = at_;
        while (at_ < bytes_.size() && bytes_[at_] != ',' && bytes_[at_] != '\r') ++at_;
        return std::string(bytes_.substr(start, at_ - start));
    }

    // After a comma the next field begins, even an empty one right before a line end.
    void saltaSeparatore() {
        if (at_ >= bytes_.size()) return;
        const bool virgola = bytes_[at_] == ',';
        ++at_;
        if (!virgola && at_ < bytes_.size() && bytes_[at_] == '\n') ++at_;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<std::string> leggiCampi(std::string_view bytes) {
    return LettoreCampi(bytes).tutti();
}

std::string_view marcatoreDi(std::string_view campo) { return campo.substr(0, 2); }

// The view points into the characters of campo, which must outlive it. "AB:xyz" gives "xyz", "AB:"
// gives nothing.
std::string_view contenutoDi(std::string_view campo) {
    return campo.size() > 3 ? campo.substr(3) : std::string_view();
}

}  // namespace pontix::receipt

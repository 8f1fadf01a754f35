#pragma once
// A device of the core's tests: it notes each call of its load and save, in the order they come,
// and can be told to fail its load or to find something to warn of.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Device.h"
#include "core/Corsie.h"
#include "core/Task.h"

namespace pontix::testing {

inline constexpr core::DescrizioneDispositivo kDispositivoDiProva{"Prova", "Dispositivo di prova"};

class DispositivoDiProva final : public core::Dispositivo {
public:
    // `chiamate` is shared by the devices of one test, so their order shows: "caricaProva".
    explicit DispositivoDiProva(std::vector<std::string>& chiamate,
                                const core::DescrizioneDispositivo& descrizione = kDispositivoDiProva)
        : Dispositivo(descrizione), chiamate_(chiamate) {}

    std::optional<std::string> inUso() const override { return std::nullopt; }
    void carica(std::vector<std::string>& avvisi) override {
        annota("carica");
        if (avvisoAlCarico) avvisi.push_back(*avvisoAlCarico);
        if (caricaFallisce) throw std::runtime_error("carica non riuscita");
    }
    void salva() override { annota("salva"); }
    core::Corsia corsia() override {
        return {[]() -> core::Task<> { co_return; }};
    }

    bool caricaFallisce = false;
    std::optional<std::string> avvisoAlCarico;

private:
    void annota(const char* cosa) { chiamate_.push_back(cosa + std::string(descrizione().codice)); }

    std::vector<std::string>& chiamate_;
};

}  // namespace pontix::testing

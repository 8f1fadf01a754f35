#pragma once
// Moves Gestaro's job files from a device's outbox into its inbox and delivers them one by one.
#include <functional>
#include <string>
#include <vector>

#include "core/Context.h"

namespace pontix::core {

inline constexpr const char* kCodiceMisuratore = "MF";
inline constexpr const char* kCodicePreconto = "CR";
// Jobs taken in one pass; the rest wait in the outbox for the next one.
inline constexpr std::size_t kPostiLista = 101;

class InboxTransfer {
public:
    // Delivers one inbox file, given by its full path; it must not delete the file.
    using Consegna = std::function<void(const std::string& job)>;

    InboxTransfer(core::Context& context, Consegna misuratore, Consegna preconto)
        : ctx_(context), misuratore_(std::move(misuratore)), preconto_(std::move(preconto)) {}

    void TrasferisciFile(const std::string& outbox, const std::string& iniFile,
                         const std::string& inbox, const std::string& kind);

private:
    struct Canale {
        const char* codice;
        const char* flag;
        Consegna InboxTransfer::*consegna;
    };
    static const Canale* canale(const std::string& kind);

    std::vector<std::string> spostaNellInbox(const std::string& outbox, const std::string& inbox);
    void consegnaEdElimina(const std::vector<std::string>& lista, const Consegna* consegna);

    core::Context& ctx_;
    Consegna misuratore_;
    Consegna preconto_;
};

}  // namespace pontix::core

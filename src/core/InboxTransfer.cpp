#include "core/InboxTransfer.h"

#include "core/Absorb.h"

namespace pontix::core {

namespace {

void creaSeManca(platform::Files& files, const std::string& folder) {
    core::absorb("creaSeManca", [&] {
        if (!files.folderExists(folder)) files.createFolder(folder);
    });
}

std::string withBackslash(std::string folder) {
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

// A rename never replaces, so an older inbox file of the same name is deleted first; tried only
// when the rename is refused, which spares a test per file in the usual case.
bool sposta(platform::Files& files, const std::string& from, const std::string& to) {
    if (files.rename(from, to)) return true;
    return files.entryExists(to) && files.remove(to) && files.rename(from, to);
}

}  // namespace

void InboxTransfer::TrasferisciFile(const std::string& outbox, const std::string& iniFile,
                                    const std::string& inbox, const std::string& kind) {
    creaSeManca(ctx_.services.files, outbox);
    creaSeManca(ctx_.services.files, inbox);
    std::vector<std::string> lista;
    core::absorb("TrasferisciFile: spostaNellInbox", [&] { lista = spostaNellInbox(withBackslash(outbox), withBackslash(inbox)); });
    const Canale* c = canale(kind);
    consegnaEdElimina(lista, c != nullptr ? &(this->*(c->consegna)) : nullptr);
    if (c != nullptr) {
        core::absorb("TrasferisciFile: ScriviValore", [&] { ctx_.ini.ScriviValore(c->flag, core::Valore::intero(true), iniFile); });
    }
}

const InboxTransfer::Canale* InboxTransfer::canale(const std::string& kind) {
    static const Canale kCanali[] = {
        {kCodiceMisuratore, "MF_Vuoto", &InboxTransfer::misuratore_},
        {kCodicePreconto, "Cort_Vuoto", &InboxTransfer::preconto_},
    };
    for (const Canale& c : kCanali) {
        if (kind == c.codice) return &c;
    }
    return nullptr;
}

// Only files that really reached the inbox are listed: a file Gestaro still holds open stays in
// the outbox for a later pass, and no older inbox file of its name is ever delivered again.
std::vector<std::string> InboxTransfer::spostaNellInbox(const std::string& outbox, const std::string& inbox) {
    platform::Files& files = ctx_.services.files;
    std::vector<std::string> lista;
    lista.reserve(kPostiLista);
    for (const std::string& name : files.listFiles(outbox)) {
        if (lista.size() == kPostiLista) break;
        core::absorb("spostaNellInbox", [&] {
            if (sposta(files, outbox + name, inbox + name)) lista.push_back(inbox + name);
        });
    }
    return lista;
}

void InboxTransfer::consegnaEdElimina(const std::vector<std::string>& lista, const Consegna* consegna) {
    platform::Files& files = ctx_.services.files;
    for (const std::string& job : lista) {
        core::absorb("consegnaEdElimina", [&] {
            if (consegna != nullptr && *consegna) (*consegna)(job);
        });
        core::absorb("consegnaEdElimina: remove", [&] { files.remove(job); });
    }
}

}  // namespace pontix::core

/*
 * Keeps each field's text, state and entries under its row's address, creating them on first use,
 * and tells the observer after a change is stored, so the observer already reads the new value.
 */
#include "core/SettingsForm.h"

#include <algorithm>

namespace pontix::core {

SettingsForm::Field& SettingsForm::field(const DescrizioneCampo& campo) const {
    const auto [at, added] = fields_.try_emplace(&campo);
    if (added) at->second.text = campo.designText;
    return at->second;
}

bool SettingsForm::setText(const DescrizioneCampo& campo, const std::string& text) {
    Field& f = field(campo);
    // A drop-down list needs its entries added before its text is set; the other kinds take any
    // text.
    if (campo.kind == TipoCampo::Elenco && std::find(f.entries.begin(), f.entries.end(), text) == f.entries.end())
        return false;
    f.text = text;
    changed(campo);
    return true;
}

void SettingsForm::setState(const DescrizioneCampo& campo, int state) {
    field(campo).state = std::clamp(state, 0, 2);
    changed(campo);
}

void SettingsForm::addEntry(const DescrizioneCampo& campo, const std::string& entry) {
    field(campo).entries.push_back(entry);
    changed(campo);
}

void SettingsForm::clearEntries(const DescrizioneCampo& campo) {
    // The text stays, even though its entry is gone.
    field(campo).entries.clear();
    changed(campo);
}

void SettingsForm::changed(const DescrizioneCampo& campo) {
    if (observer_) observer_(campo);
}

}  // namespace pontix::core

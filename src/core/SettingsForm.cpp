#include "core/SettingsForm.h"

#include <algorithm>

namespace pontix::core {

namespace {

constexpr const char* kTooltipPorta =
    "se COM indicare solo numero, altrimenti per esteso (es Ne01)";
constexpr const char* kTooltipRighe = "Righe stampabili sul modulo (solo per Epson U-295)";

using enum TipoCampo;
using enum Gruppo;

constexpr DescrizioneCampo kCampi[] = {
    {Campo::GestaroDir, "GestaroDir", Testo, Alto, "Cartella di Lavoro Gestaro", "C:\\TARVENIX", "", false},
    {Campo::chkGestaro, "chkGestaro", Casella, Alto, "Settaggi come Gestaro", "", "", false},
    {Campo::DLY_Active, "DLY_Active", Casella, Display, "", "", "", false},
    {Campo::DLY_Type, "DLY_Type", Elenco, Display, "Tipo", "", "", false},
    {Campo::DLY_com, "DLY_com", ElencoLibero, Display, "COM", "", "", false},
    {Campo::DLY_Param, "DLY_Param", Testo, Display, "Parametri", "", "", false},
    {Campo::DLY_File, "DLY_File", Testo, Display, "File", "C:\\Pontix\\Display.txt", "", false},
    {Campo::DLY_Delay, "DLY_Delay", Testo, Display, "Ritardo", "", "", true},
    {Campo::MF_Active, "MF_Active", Casella, Misuratore, "", "", "", false},
    {Campo::MF_File, "MF_File", Testo, Misuratore, "File Scontrino", "", "", false},
    {Campo::MF_FileOutput, "MF_FileOutput", Testo, Misuratore, "File Output", "", "", false},
    {Campo::MF_Driver, "MF_Driver", Testo, Misuratore, "File Driver", "", "", true},
    {Campo::MF_Type, "MF_Type", Elenco, Misuratore, "Tipo", "", "", false},
    {Campo::MF_Protocol, "MF_Protocol", Elenco, Misuratore, "Protocollo", "", "", false},
    {Campo::MF_Com, "MF_Com", ElencoLibero, Misuratore, "COM", "", "", false},
    {Campo::MF_Param, "MF_Param", Testo, Misuratore, "Parametri", "", "", false},
    {Campo::MF_Buffer, "MF_Buffer", Casella, Misuratore, "Buffer", "", "", false},
    {Campo::MF_Delay, "MF_Delay", Testo, Misuratore, "Ritardo", "", "", false},
    {Campo::MF_chkLog, "MF_chkLog", Casella, Misuratore, "Attiva Log", "", "", true},
    {Campo::RF_Active, "RF_Active", Casella, Ricevute, "", "", "", false},
    {Campo::RF_Printer, "RF_Printer", Elenco, Ricevute, "Stampante", "", "", false},
    {Campo::RF_COM, "RF_COM", Testo, Ricevute, "COM", "", kTooltipPorta, false},
    {Campo::RF_File, "RF_File", Testo, Ricevute, "File", "", "", false},
    {Campo::RF_Righe, "RF_Righe", Testo, Ricevute, "", "", kTooltipRighe, false},
    {Campo::Cort_Active, "Cort_Active", Casella, Preconto, "", "", "", false},
    {Campo::Cort_Printer, "Cort_Printer", Elenco, Preconto, "Stampante", "", "", false},
    {Campo::Cort_COM, "Cort_COM", Testo, Preconto, "COM", "", kTooltipPorta, false},
    {Campo::Cort_File, "Cort_File", Testo, Preconto, "File Logo", "", "", false},
    {Campo::Cort_Logo, "Cort_Logo", Casella, Preconto, "Logo BMP", "", "", false},
};
static_assert(std::size(kCampi) == kNumeroCampi);

}  // namespace

const char* captionOf(Gruppo group) {
    switch (group) {
    case Alto: return "";
    case Display: return " Configurazione DISPLAY";
    case Misuratore: return " Configurazione MISURATORE FISCALE";
    case Ricevute: return " Configurazione STAMPANTE RICEVUTE FISCALI";
    case Preconto: return " Configurazione STAMPANTE di PRECONTO";
    }
    return "";
}

std::span<const DescrizioneCampo> descrizioniCampi() { return kCampi; }

const DescrizioneCampo& descrizione(Campo campo) { return kCampi[static_cast<std::size_t>(campo)]; }

std::optional<Campo> campoByName(const std::string& name) {
    for (const DescrizioneCampo& d : kCampi) {
        if (name == d.name) return d.id;
    }
    return std::nullopt;
}

SettingsForm::SettingsForm() {
    for (const DescrizioneCampo& d : kCampi) field(d.id).text = d.designText;
}

bool SettingsForm::setText(Campo campo, const std::string& text) {
    Field& f = field(campo);
    if (descrizione(campo).kind == Elenco &&
        std::find(f.entries.begin(), f.entries.end(), text) == f.entries.end())
        return false;
    f.text = text;
    changed(campo);
    return true;
}

void SettingsForm::setState(Campo campo, int state) {
    field(campo).state = std::clamp(state, 0, 2);
    changed(campo);
}

void SettingsForm::addEntry(Campo campo, const std::string& entry) {
    field(campo).entries.push_back(entry);
    changed(campo);
}

void SettingsForm::clearEntries(Campo campo) {
    field(campo).entries.clear();
    changed(campo);
}

void SettingsForm::changed(Campo campo) {
    if (observer_) observer_(campo);
}

}  // namespace pontix::core

#pragma once
// "Ultimi lavori" (menu "Strumenti"): the job history as a list, newest first, with the warning
// that stands now above it. It follows the history while it is open; it can be resized and
// maximised and comes back at the size it was left at. A failed or set-aside job stands out; a
// set-aside job's folder opens with "Apri cartella" (or a double click), and the job can be sent
// again with "Rimanda". "Copia" puts the whole list on the clipboard as text.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/win32/ToolWindow.h"
#include "core/ChiaviIni.h"
#include "program/Application.h"

namespace pontix::app {

inline constexpr const char* kNessunAvviso = "Nessun avviso";
// The window's size in `_Pontix.ini`: "width,height" of its inside at 100 % scaling, then ",1"
// when it was left maximised.
using core::kChiaveFinestraStorico;

// How an entry is marked in the list.
enum class Marca { Nessuna, Fallito, Accantonato };
Marca marcaDi(const program::VoceStorico& voce);

class UltimiLavoriWindow final : public ToolWindow {
public:
    explicit UltimiLavoriWindow(HINSTANCE instance);
    void bind(program::Application& application) { app_ = &application; }

    std::vector<Controllo> controlli() const override;
    // Shows what changed since the last look; nothing while the window is closed.
    void aggiorna();

    // The four columns of one row as the list shows them.
    struct Riga {
        std::uint64_t numero;
        std::string colonne[4];
        Marca marca;
    };
    const std::vector<Riga>& righe() const { return righe_; }

private:
    void onCreating() override;
    void onCreated() override;
    void onDestroying() override;
    void onCommand(int id, int code) override;
    LRESULT onNotify(const NMHDR& notice) override;
    int showCommand() const override { return ingrandita_ ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL; }
    void onScaled() override { misuraColonne(); }
    void mostra();
    void misuraColonne();
    void aggiornaPulsanti();
    const program::VoceStorico* selezionata() const;
    void seleziona(std::uint64_t numero);
    void copia();
    void apriCartella();
    void rimanda();
    LRESULT disegna(NMLVCUSTOMDRAW& draw) const;
    void testoDi(NMLVDISPINFOA& info) const;
    void suggerimento(NMLVGETINFOTIPA& tip) const;

    program::Application* app_ = nullptr;
    std::uint64_t shown_ = 0;
    std::string avviso_;
    std::vector<Riga> righe_;
    bool ingrandita_ = false;
};

// Puts a text on the clipboard for other programs; false when the clipboard is not to be had.
bool copiaNegliAppunti(HWND owner, const std::string& text);

}  // namespace pontix::app

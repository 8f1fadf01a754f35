#pragma once
// "Verifica dispositivi" (menu "Strumenti"): every check of what the devices that are on need,
// with the settings in force, under the name of the device it belongs to; a check that holds is
// marked with a green tick, one that fails with a red cross, its row in red, with what to do
// beside it (and whole in its tooltip). "Ripeti" checks again; "Copia" puts the report on the
// clipboard as the command line writes it. It can be resized and maximised.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "app/win32/ToolWindow.h"
#include "platform/win32/Owned.h"
#include "program/Application.h"

namespace pontix::app {

using OwnedImageList = platform::win32::Owned<HIMAGELIST, ::ImageList_Destroy>;

class VerificaDispositiviWindow final : public ToolWindow {
public:
    explicit VerificaDispositiviWindow(HINSTANCE instance);
    void bind(program::Application& application) { app_ = &application; }

    std::vector<Controllo> controlli() const override;

    // One row of the list: a group's title, or a check with its mark, what it found and what to do.
    struct Riga {
        enum class Tipo { Gruppo, Riuscito, Fallito };
        Tipo tipo;
        std::string colonne[3];
        std::string suggerimento;
    };
    const std::vector<Riga>& righe() const { return righe_; }
    // The last report, as "Copia" gives it.
    const std::string& testo() const { return testo_; }

private:
    void onCreated() override;
    void onCommand(int id, int code) override;
    LRESULT onNotify(const NMHDR& notice) override;
    void onScaled() override;
    void esegui();
    void misuraColonne();
    void disegnaSegni();
    LRESULT disegna(NMLVCUSTOMDRAW& draw) const;
    void testoDi(NMLVDISPINFOA& info) const;

    program::Application* app_ = nullptr;
    std::vector<Riga> righe_;
    std::string testo_;
    platform::win32::OwnedFont grassetto_;
    OwnedImageList segni_;
};

}  // namespace pontix::app

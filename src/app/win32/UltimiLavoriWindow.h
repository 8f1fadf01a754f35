#pragma once
// "Ultimi lavori" (menu "Strumenti"): the job history, newest first, with the warning that
// stands now above it. It follows the history while it is open, and "Copia" puts the whole
// list on the clipboard as text.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/win32/ToolWindow.h"
#include "program/Application.h"

namespace pontix::app {

inline constexpr const char* kNessunAvviso = "Nessun avviso";

class UltimiLavoriWindow final : public ToolWindow {
public:
    explicit UltimiLavoriWindow(HINSTANCE instance);
    void bind(const program::Application& application) { app_ = &application; }

    std::vector<Controllo> controlli() const override;
    // Shows what changed since the last look; nothing while the window is closed.
    void aggiorna();

private:
    void onCreated() override;
    void onCommand(int id, int code) override;
    void mostra();
    void copia();

    const program::Application* app_ = nullptr;
    std::uint64_t shown_ = 0;
    std::string avviso_;
};

// Puts a text on the clipboard for other programs; false when the clipboard is not to be had.
bool copiaNegliAppunti(HWND owner, const std::string& text);

}  // namespace pontix::app

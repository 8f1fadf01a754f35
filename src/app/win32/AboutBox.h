#pragma once
// The About box: one instance for the whole program, created on first use and gone after
// "Chiudi"; the next "About" creates it again.
#include <windows.h>

#include <string>
#include <vector>

#include "app/win32/OwnedGdi.h"
#include "app/win32/ToolWindow.h"

namespace pontix::app {

// The lines of the box, top to bottom, below its picture.
std::vector<std::string> aboutLines();

class AboutBox final : public ToolWindow {
public:
    explicit AboutBox(HINSTANCE instance);

    std::vector<Controllo> controlli() const override;

private:
    void onCreated() override;
    void onCommand(int id, int code) override;

    OwnedIcon picture_;
};

}  // namespace pontix::app

#pragma once
// The receipt printer's two tool windows, opened from "Strumenti": the TM-U295 test print
// ("TEST Epson TM-U295") and the list of installed printers and their ports ("Elenco Porte
// Stampanti"). They only forward to the receipt printer's settings routines.
#include <windows.h>

#include <string>
#include <vector>

#include "app/win32/ToolWindow.h"
#include "core/Context.h"
#include "receipt/ConfigurazioneRicevute.h"

namespace pontix::app {

class TestU295Window final : public ToolWindow {
public:
    explicit TestU295Window(HINSTANCE instance);
    // What the test print works with, and the receipt printer's settings it checks; nothing is
    // printed until the window is bound.
    void bind(core::Context& context, receipt::ConfigurazioneRicevute& ricevute) {
        context_ = &context;
        ricevute_ = &ricevute;
    }

    std::vector<Controllo> controlli() const override;

private:
    void onCommand(int id, int code) override;
    std::string text(int id) const;

    core::Context* context_ = nullptr;
    receipt::ConfigurazioneRicevute* ricevute_ = nullptr;
};

class PrinterPortsWindow final : public ToolWindow {
public:
    explicit PrinterPortsWindow(HINSTANCE instance);
    void bind(core::Context& context) { context_ = &context; }

    std::vector<Controllo> controlli() const override;

private:
    // The list is built each time the window is created, and only then.
    void onCreated() override;
    void onCommand(int id, int code) override;

    core::Context* context_ = nullptr;
};

}  // namespace pontix::app

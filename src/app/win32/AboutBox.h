#pragma once
// The About box: one instance for the whole program, created on first use and gone after
// "Chiudi"; the next "About" creates it again.
#include <windows.h>

#include <string>
#include <vector>

#include "app/win32/WindowProcedure.h"
#include "app/win32/OwnedGdi.h"

namespace pontix::app {

// The lines of the box, top to bottom, below its picture.
std::vector<std::string> aboutLines();

class AboutBox {
public:
    explicit AboutBox(HINSTANCE instance) : instance_(instance) {}
    ~AboutBox();
    AboutBox(const AboutBox&) = delete;
    AboutBox& operator=(const AboutBox&) = delete;

    // Shows the box beside its owner, not modal; brings an open box to the front.
    void show(HWND owner);
    void close();
    HWND handle() const { return window_; }

private:
    template <typename Owner>
    friend LRESULT CALLBACK windowProcedureOf(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool create(HWND owner);
    void createContents();
    void placeBeside(HWND owner);

    HINSTANCE instance_;
    HWND window_ = nullptr;
    OwnedFont font_;
    OwnedIcon picture_;
};

}  // namespace pontix::app

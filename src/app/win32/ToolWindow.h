#pragma once
// The base of the small windows the main window opens: the About box and the receipt printer's
// tool windows. One instance of each, created on first use, shown beside the main window, not
// modal; opened again while it is open, it comes to the front; closed, it is gone, and the next
// opening creates it anew. Its controls are a table, laid out at the window's scaling; a window
// that may be resized lays its table out for its inside at each new size.
#include <windows.h>

#include <string>
#include <vector>

#include "app/win32/Layout.h"
#include "app/win32/OwnedGdi.h"
#include "app/win32/WindowProcedure.h"

namespace pontix::app {

// One control of a tool window, at 100 % scaling; the table's order is the tab order.
struct Controllo {
    int id;
    const char* className;  // "STATIC", "EDIT", "BUTTON"
    std::string text;
    DWORD style;  // beyond WS_CHILD | WS_VISIBLE
    DWORD exStyle;
    Box box;
    const char* face = nullptr;  // the window's font unless a face is named (at the same size)
};

class ToolWindow {
public:
    // `width` and `height` are the inside at 100 % scaling.
    ToolWindow(HINSTANCE instance, const char* className, const char* caption, int width, int height,
               bool resizable = false);
    virtual ~ToolWindow();
    ToolWindow(const ToolWindow&) = delete;
    ToolWindow& operator=(const ToolWindow&) = delete;

    void show(HWND owner);
    void close();
    HWND handle() const { return window_; }
    HWND control(int id) const { return window_ != nullptr ? ::GetDlgItem(window_, id) : nullptr; }

    const char* caption() const { return caption_; }
    // At 100 % scaling: the inside as it is now.
    Box inside() const { return {0, 0, width_, height_}; }
    virtual std::vector<Controllo> controlli() const = 0;

protected:
    // After the controls exist, before the window is shown: what they show at first.
    virtual void onCreated() {}
    virtual void onCommand(int /*id*/, int /*code*/) {}
    virtual LRESULT onNotify(const NMHDR& /*notice*/) { return 0; }
    // Before the window exists: the inside it is to have, at 100 % scaling, and how it shows.
    virtual void onCreating() {}
    // While the window still exists, before its controls go.
    virtual void onDestroying() {}
    virtual int showCommand() const { return SW_SHOWNORMAL; }
    // After the fonts changed with the scaling.
    virtual void onScaled() {}
    void setInside(int width, int height);
    Box restoredInside() const { return restored_; }
    // The smallest inside a resizable window keeps, at 100 % scaling.
    void setSmallestInside(int width, int height);
    HINSTANCE instance() const { return instance_; }
    int dpi() const { return dpiOf(window_); }
    DWORD style() const;
    DWORD exStyle() const;

private:
    template <typename Owner>
    friend LRESULT CALLBACK windowProcedureOf(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool create(HWND owner);
    void createControls();
    void applyDpi(int dpi);
    void placeControls(int dpi);
    void fitInside(int dpi);
    void followSize(int clientWidth, int clientHeight, bool restored);
    void keepSmallest(MINMAXINFO& limits);
    void placeBeside(HWND owner);

    HINSTANCE instance_;
    const char* className_;
    const char* caption_;
    int width_, height_;
    bool resizable_;
    Box restored_;  // the inside when last neither maximised nor minimised
    bool laidOut_ = false;  // sizes before the first layout are the system's, not the user's
    int smallestWidth_ = 0, smallestHeight_ = 0;
    HWND window_ = nullptr;
    OwnedFont font_;
    OwnedFont faceFont_;
};

}  // namespace pontix::app

#include "app/win32/CommonControls.h"

#include <windows.h>

#include <commctrl.h>

#include "platform/win32/SystemLibrary.h"

namespace pontix::app {

bool useCommonControls() {
    static const bool ready = [] {
        // The manifest's version 6, found side by side before the system folder's.
        const auto initCommonControls =
            platform::win32::systemFunction<decltype(::InitCommonControlsEx)>("comctl32.dll", "InitCommonControlsEx");
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        return initCommonControls != nullptr && initCommonControls(&controls) != FALSE;
    }();
    return ready;
}

}  // namespace pontix::app

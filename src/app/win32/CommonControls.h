#pragma once
// The common controls (tooltips, the report-view list, the visual styles of every control)
// are loaded when a window first makes its controls: a start behind the tray icon makes none.
namespace pontix::app {

// Once a process; false when they could not be set up.
bool useCommonControls();

}  // namespace pontix::app

#pragma once
// A command line's question to the Pontix that runs from the same folder: how it sees a serial
// port. That Pontix answers on its own thread, where its devices' ports are opened, so the port
// is tried between their jobs and one a device holds open is told as held; the command line never
// opens a port that Pontix may be about to open. The question is a WM_COPYDATA of kPortQuestion
// holding "number<TAB>settings"; the answer is the port's state plus one, and 0 from a window
// that does not know the question.
#include <windows.h>

#include <string>

#include "platform/PortProbe.h"
#include "program/Application.h"

namespace pontix::app {

inline constexpr ULONG_PTR kPortQuestion = 0x50544F50;

// The running Pontix's answer to a WM_COPYDATA; 0 for one that is no question of this kind.
LRESULT answerCopyData(program::Application& application, const COPYDATASTRUCT& data);

// The command line's way to a port: the Pontix that runs from `programFolder` is asked; with none
// running, the port is tried here. One that runs but does not answer leaves the port untried.
platform::PortState portSeenFromOutside(const std::string& programFolder, platform::PortProbe& probe, int number,
                                        const std::string& settings);

}  // namespace pontix::app

#pragma once
// Pontix.exe /verifica FILE and /assistenza FILE.cab: the technician's commands, run without a
// window and without taking the program folder, so a Pontix running from it goes on undisturbed.
#include <string>

#include "program/Comandi.h"

namespace pontix::app {

// The command's exit code: the number of failed checks, or 0 for a written package; 255 when
// FILE is missing or cannot be written.
int runCommand(const program::Comando& comando, const std::string& programFolder);

}  // namespace pontix::app

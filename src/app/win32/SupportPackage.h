#pragma once
// "Strumenti" -> "Pacchetto per l'assistenza": asks where to save the cabinet, writes it, and
// says where it went (or that it could not be written).
#include <windows.h>

#include "program/Application.h"

namespace pontix::app {

void saveSupportPackage(HWND owner, program::Application& application);

}  // namespace pontix::app

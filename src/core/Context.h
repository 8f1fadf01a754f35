#pragma once
// What every subsystem works with: the settings record, the settings form, the profile store
// and the platform services. One instance for the whole program.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Configurazione.h"
#include "core/Diario.h"
#include "core/Osservatorio.h"
#include "core/ProfileStore.h"
#include "core/SettingsForm.h"
#include "core/Stampante.h"
#include "platform/Clock.h"
#include "platform/DataProtection.h"
#include "platform/EventLog.h"
#include "platform/Files.h"
#include "platform/FolderWatch.h"
#include "platform/Locale.h"
#include "platform/Messages.h"
#include "platform/PortProbe.h"
#include "platform/Printing.h"
#include "platform/Process.h"
#include "platform/SerialPort.h"
#include "platform/Shell.h"

namespace pontix::core {

// A serial port handed to the program, under the name its device knows it by.
struct PortaSeriale {
    const char* nome;
    platform::SerialPort* porta;
};

struct Services {
    platform::Files& files;
    platform::Clock& clock;
    platform::Messages& messages;
    platform::DataProtection& protection;
    platform::Locale& locale;
    platform::Process& process;
    platform::Shell& shell;
    std::vector<PortaSeriale> porte;    // the devices' serial ports, each under its name
    platform::Printing& printer;        // the system's printers, one current for the program
    platform::FolderWatch* cartelle = nullptr;  // none: the devices look on their fallback ticks only
    platform::PortProbe* sonda = nullptr;       // tries the machine's serial ports; none: they are not tried
    platform::EventLog* eventi = nullptr;       // none: the program reports no events (the host)

    // A device asks only for the port it names, and whoever makes the program hands that one in:
    // a name not among them is a fault of the wiring.
    platform::SerialPort& porta(std::string_view nome) const {
        for (const PortaSeriale& p : porte)
            if (nome == p.nome) return *p.porta;
        throw std::logic_error("porta seriale non fornita: " + std::string(nome));
    }
};

// The system's fixed paths, in one place; tests point them at a temporary folder.
struct SystemPaths {
    std::string programFolder;
    // Where the drivers' logs go, whatever the program folder.
    std::string driverLogFolder = "c:\\Pontix";
};

struct Context {
    Context(const Services& s, SystemPaths p)
        : services(s), paths(std::move(p)), osservatorio(s.cartelle), ini(s.files, s.locale) {}

    Services services;
    SystemPaths paths;
    Osservatorio osservatorio;  // where the devices look, watched
    ProfileStore ini;
    Configurazione cfg;
    SettingsForm form;
    Diario diario;
    Stampanti stampanti;  // held by a device printing a page at a time

    platform::NumberFormat numbers() { return services.locale.numberFormat(); }
};

}  // namespace pontix::core

#pragma once
// The customer display's settings record. Fields are named after their INI keys.
#include <cstdint>
#include <string>

namespace pontix::display {

struct ConfigurazioneDisplay {
    bool Display_Active = false;
    std::string Display_File;
    std::string Display_Type;
    std::string Display_COM;
    std::string Display_Parametri;
    std::int16_t Display_Delay = 0;
};

}  // namespace pontix::display

// INI files ("Korvane.ini", "Settings.ini") and the server list "Servers.ini".
#include "fuzz/FuzzSupport.h"
#include "platform/IniFile.h"
#include "server/ServerList.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    const std::string path = fuzz::WriteInput("Servers.ini", data, size);
    try {
        TIniFile ini(path);
        for (const std::string& section : {std::string("COMMON"), std::string("SRV1")}) {
            ini.ReadSection(section);
            ini.ReadSectionValues(section);
            ini.ReadInteger(section, "Port", 0);
            ini.ReadBool(section, "UseProxy", false);
        }
        ServerList().LoadFromIni(path);
        ServerList().Clear();
    } catch (const std::runtime_error&) {
        // An unreadable file is reported by exception.
    }
    return 0;
}

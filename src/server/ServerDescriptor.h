#pragma once
#include <string>

namespace korvane {

class TIniFile;

// One trading server the user can log in to: a section of "Servers.ini". The global server list owns
// the loaded ones; the login copies the chosen one into the current descriptor. Main thread.
class TserverDescriptor {
public:
    std::string Alias;
    std::string Address;
    std::string Port;
    std::string ProxyAddress;
    std::string ProxyPort;
    std::string ProxyLogin;
    std::string ProxyPassword; // clear text in memory only; protected in the file
    int TimeOut = 60;
    int KATimeOut = 30;
    std::string SectionName;
    bool LockServerSetting = false;
    bool UseGatewayList = false;
    std::string GatewayList;
    bool UseHTTPS = false;

    // The caption the tree shows for the object.
    const std::string& Caption() const { return Address; }

    void Assign(const TserverDescriptor& other) { *this = other; }
    // Reads the section's keys; absent keys give the defaults.
    void LoadFromIni(const TIniFile& ini, const std::string& section);
    // Writes the keys the list saves; the others keep what the file holds.
    void SaveToIni(TIniFile& ini) const;
};

} // namespace korvane

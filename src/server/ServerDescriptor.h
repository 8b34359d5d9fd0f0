#pragma once
#include "core/TreeBrowserObject.h"

#include <string>

namespace korvane {

class TIniFile;

// One trading server the user can log in to: a section of "Servers.ini". The global server list owns
// the loaded ones; the login copies the chosen one into the current descriptor. In a tree its node
// shows the alias. Main thread.
class TserverDescriptor : public TTreeBrowserObject {
public:
    TserverDescriptor();
    TserverDescriptor(const TserverDescriptor& other) : TserverDescriptor() { Assign(other); }
    TserverDescriptor& operator=(const TserverDescriptor& other) {
        Assign(other);
        return *this;
    }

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

    // Names the server in the last-login settings and the single-instance check.
    std::string AddressAndPort() const { return Address + ":" + Port; }

    // Copies every field (the tree images and callbacks stay).
    void Assign(const TserverDescriptor& other);
    TTreeNode* AddToTree(ITreeBrowserView& view, TTreeNode* parent) override;
    // Reads the section's keys; absent keys give the defaults.
    void LoadFromIni(const TIniFile& ini, const std::string& section);
    // Writes the keys the list saves; the others keep what the file holds.
    void SaveToIni(TIniFile& ini) const;
};

} // namespace korvane

#pragma once
#include "server/HttpClient.h"

#include <string>

namespace korvane {

// Proxy settings shared by every request of the session. Set on the main thread before
// requests start; requests read them when they prepare their client.
class TProxyServer {
public:
    int Port = 0;
    std::string Host;
    std::string User;
    std::string Password;
    ProxyMode SecureMode = ProxyMode::Tunnel;   // for "HTTPS://" URLs
    ProxyMode PlainMode = ProxyMode::Automatic; // for other URLs

    bool IsSet() const { return Port != 0 && !Host.empty(); }
    // Gives the client the proxy when set, with the mode for the URL's scheme.
    void ApplyTo(const std::string& url, THttpClient& client) const;
};

} // namespace korvane

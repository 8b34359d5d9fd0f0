#pragma once
#include <string>

namespace korvane {

class THttpClient;

// Proxy settings shared by every request of the session. Set on the main thread before
// requests start; requests read them when they prepare their client.
class TProxyServer {
public:
    int Port = 0;
    std::string Host;
    std::string User;
    std::string Password;
    int SecureMode = 3; // for "HTTPS://" URLs: tunnel
    int PlainMode = 0;  // for other URLs: automatic

    bool IsSet() const { return Port != 0 && !Host.empty(); }
    // Gives the client the proxy when set, with the mode for the URL's scheme.
    void ApplyTo(const std::string& url, THttpClient& client) const;
};

} // namespace korvane

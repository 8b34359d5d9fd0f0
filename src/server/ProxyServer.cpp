#include "server/ProxyServer.h"

#include "server/HttpClient.h"

#include <cctype>

namespace korvane {

void TProxyServer::ApplyTo(const std::string& url, THttpClient& client) const {
    if (!IsSet())
        return;
    std::string head = url.substr(0, 8);
    for (auto& c : head)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    THttpProxySettings settings;
    settings.Host = Host;
    settings.Port = Port;
    settings.User = User;
    settings.Password = Password;
    settings.Mode = head == "HTTPS://" ? SecureMode : PlainMode;
    client.SetProxy(settings);
}

} // namespace korvane

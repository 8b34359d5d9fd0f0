#include "shell/UpdateServers.h"

#include "platform/IniFile.h"

#include <utility>

namespace korvane {

namespace {

constexpr const char* DefaultPort = "80";
constexpr const char* DefaultPath = "/Korvane/stable/latest/update";

std::string ServerUrl(const std::string& host, const std::string& port, const std::string& path) {
    return "http://" + host + ":" + port + path;
}

} // namespace

std::vector<std::string> ReadUpdateServers(const std::string& iniFile, const std::string& defaultHost) {
    const TIniFile ini(iniFile);
    std::vector<std::string> servers;
    for (int number = 0;; ++number) {
        const std::string section = "UpdateServer" + std::to_string(number);
        if (!ini.SectionExists(section))
            break;
        const std::string host = ini.ReadString(section, "IP", defaultHost);
        // A server without a host cannot be asked (no default host in this build).
        if (!host.empty())
            servers.push_back(ServerUrl(host, ini.ReadString(section, "Port", DefaultPort),
                                        ini.ReadString(section, "Path", DefaultPath)));
    }
    if (servers.empty() && !ini.SectionExists("UpdateServer0") && !defaultHost.empty())
        servers.push_back(ServerUrl(defaultHost, DefaultPort, DefaultPath));
    return servers;
}

void ShuffleUpdateServers(std::vector<std::string>& servers, std::mt19937& random) {
    if (servers.empty())
        return;
    std::uniform_int_distribution<size_t> draw(0, servers.size() < 2 ? 0 : servers.size() - 2);
    for (size_t i = 0; i < servers.size(); ++i)
        std::swap(servers[0], servers[draw(random)]);
}

} // namespace korvane

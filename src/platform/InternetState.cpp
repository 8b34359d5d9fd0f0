#include "platform/InternetState.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <sys/socket.h>

#include <atomic>
#include <map>
#include <string>

namespace korvane {

namespace {

std::atomic<int> Forced{-1};

struct TInterface {
    unsigned Flags = 0;
    bool HasAddress = false; // an IPv4 or IPv6 address
    bool Ppp = false;
};

// The machine's interfaces by name, from the kernel's list of addresses.
std::map<std::string, TInterface> Interfaces() {
    std::map<std::string, TInterface> found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return found;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name)
            continue;
        TInterface& nif = found[a->ifa_name];
        nif.Flags = a->ifa_flags;
        if (!a->ifa_addr)
            continue;
        const int family = a->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6)
            nif.HasAddress = true;
        else if (family == AF_PACKET)
            nif.Ppp = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr)->sll_hatype == ARPHRD_PPP;
    }
    freeifaddrs(list);
    return found;
}

bool IsUsable(const TInterface& nif) {
    return (nif.Flags & IFF_UP) && (nif.Flags & IFF_RUNNING) && !(nif.Flags & IFF_LOOPBACK) && nif.HasAddress;
}

} // namespace

bool IsInternetConnected() {
    if (const int forced = Forced.load(); forced >= 0)
        return forced == 1;
    for (const auto& [name, nif] : Interfaces())
        if (IsUsable(nif))
            return true;
    return false;
}

int GetConnectionKind() {
    bool lan = false;
    for (const auto& [name, nif] : Interfaces()) {
        if (!IsUsable(nif))
            continue;
        if ((nif.Flags & IFF_POINTOPOINT) || nif.Ppp)
            return 0;
        lan = true;
    }
    return lan ? 1 : 2;
}

void SetInternetConnectedForTests(std::optional<bool> answer) {
    Forced = answer ? (*answer ? 1 : 0) : -1;
}

} // namespace korvane

#include "platform/InternetState.h"

#include <QNetworkInterface>

#include <atomic>

namespace korvane {

namespace {

std::atomic<int> Forced{-1};

bool IsUsable(const QNetworkInterface& nif) {
    const auto flags = nif.flags();
    return flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
           !flags.testFlag(QNetworkInterface::IsLoopBack) && !nif.addressEntries().isEmpty();
}

} // namespace

bool IsInternetConnected() {
    if (const int forced = Forced.load(); forced >= 0)
        return forced == 1;
    for (const auto& nif : QNetworkInterface::allInterfaces())
        if (IsUsable(nif))
            return true;
    return false;
}

int GetConnectionKind() {
    bool lan = false;
    for (const auto& nif : QNetworkInterface::allInterfaces()) {
        if (!IsUsable(nif))
            continue;
        if (nif.flags().testFlag(QNetworkInterface::IsPointToPoint) || nif.type() == QNetworkInterface::Ppp)
            return 0;
        lan = true;
    }
    return lan ? 1 : 2;
}

void SetInternetConnectedForTests(std::optional<bool> answer) {
    Forced = answer ? (*answer ? 1 : 0) : -1;
}

} // namespace korvane

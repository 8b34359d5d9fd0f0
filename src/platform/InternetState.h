#pragma once
#include <optional>

namespace korvane {

// The system's view of the network, as the connection bookkeeping asks for it.
// Any thread.

// True when a network interface other than loopback is up with an address.
bool IsInternetConnected();

// 0 modem (a point-to-point link is up), else 1 LAN (another interface is up), else 2 unknown.
int GetConnectionKind();

// Tests fix the answer of IsInternetConnected; std::nullopt asks the system again.
void SetInternetConnectedForTests(std::optional<bool> answer);

} // namespace korvane

#pragma once
#include "server/TradingSession.h"

#include <QPixmap>

#include <array>

namespace korvane {

// The three connection lamps (trading, messaging, charts) that the navigator and every chart's
// status bar show. Lamp b has four pictures, 4·b to 4·b + 3: available, reconnecting,
// unavailable, not logged in. Main thread.
constexpr int ServiceLampCount = 3;

// The picture of lamp `lamp` for its service's state; offline every lamp shows its fourth.
inline int ServiceLampPicture(int lamp, ServiceAvailability state, bool online) {
    return online ? static_cast<int>(state) + 4 * lamp : 4 * lamp + 3;
}

// The running session's states of the three services (not logged in without a session).
std::array<ServiceAvailability, ServiceLampCount> ServiceLampStates();

// The picture by its number (0..11).
const QPixmap& ServiceLampImage(int picture);

} // namespace korvane

/*
 * Supplies the lamps' states and pictures: the states come from the running trading session, and
 * the twelve pictures are drawn once, on first use, into a static list.
 */
#include "shell/ServiceLamps.h"

#include <QPainter>
#include <QRadialGradient>

#include <vector>

namespace korvane {

std::array<ServiceAvailability, ServiceLampCount> ServiceLampStates() {
    TTradingSession* session = TradingSession();
    // With no session every lamp reads not logged in.
    if (!session)
        return {saNotLoggedIn, saNotLoggedIn, saNotLoggedIn};
    return {session->TradingServiceState(), session->MessagingServiceState(), session->ChartsServiceState()};
}

const QPixmap& ServiceLampImage(int picture) {
    static std::vector<QPixmap> images = [] {
        const QColor colours[] = {QColor(0x2e, 0xb8, 0x2e), QColor(0xf0, 0xb4, 0x00),
                                  QColor(0xd8, 0x28, 0x28), QColor(0x9a, 0x9a, 0x9a)};
        std::vector<QPixmap> list;
        // Pictures go in service order and, within each service, in the four colours' order, so
        // picture = 4 x service + colour index; e.g. 6 is lamp 1 in its third colour.
        for (int service = 0; service < ServiceLampCount; ++service)
            for (const QColor& colour : colours) {
                QPixmap pixmap(14, 14);
                pixmap.fill(Qt::transparent);
                QPainter painter(&pixmap);
                painter.setRenderHint(QPainter::Antialiasing);
                QRadialGradient glow(5, 5, 8);
                glow.setColorAt(0, colour.lighter(160));
                glow.setColorAt(1, colour);
                painter.setBrush(glow);
                painter.setPen(colour.darker(150));
                painter.drawEllipse(1, 1, 12, 12);
                list.push_back(pixmap);
            }
        return list;
    }();
    // at() throws for a number outside 0..11, a negative one included once cast to size_t.
    return images.at(static_cast<size_t>(picture));
}

} // namespace korvane

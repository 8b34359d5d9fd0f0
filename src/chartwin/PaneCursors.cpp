/*
 * Maps the panes' chart cursor numbers to Qt cursors. A few numbers map to standard Qt shapes.
 * Numbers from HorFib to Pitchfork get a 32x32 pixmap: a cross-hair plus a tool mark, cached per
 * number after the first drawing. Every other number gives the arrow.
 */
#include "chartwin/PaneCursors.h"

#include <QPainter>
#include <QPixmap>

#include <map>

namespace korvane {

namespace {

// A cross-hair with the tool's mark in the lower right quarter, outlined so it shows on any
// background.
QCursor DrawCursor(int id) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Each shape is drawn twice, first with a 3-pixel white pen and then a 1-pixel black pen,
    // which gives the outline.
    auto stroke = [&](auto&& draw) {
        p.setPen(QPen(Qt::white, 3));
        draw();
        p.setPen(QPen(Qt::black, 1));
        draw();
    };
    stroke([&] {
        // The cross-hair is centred on (8,8), the hotspot handed to QCursor below.
        p.drawLine(8, 0, 8, 16);
        p.drawLine(0, 8, 16, 8);
    });
    // The mark covers pixels 14 to 29 in each direction, because QRect's right() is left + width -
    // 1.
    const QRect mark(14, 14, 16, 16);
    stroke([&] {
        switch (id) {
        case chartcursor::HorLine:
            p.drawLine(mark.left(), 22, mark.right(), 22);
            break;
        case chartcursor::VertLine:
            p.drawLine(22, mark.top(), 22, mark.bottom());
            break;
        case chartcursor::HorFib:
            for (int y : {16, 21, 26, 30})
                p.drawLine(mark.left(), y, mark.right(), y);
            break;
        case chartcursor::VertFib:
            for (int x : {16, 21, 26, 30})
                p.drawLine(x, mark.top(), x, mark.bottom());
            break;
        case chartcursor::AngledFib:
            p.drawLine(mark.left(), mark.bottom(), mark.right(), mark.top());
            p.drawLine(mark.left(), 24, 24, mark.top());
            break;
        case chartcursor::Rotate:
            // Arc angles are in sixteenths of a degree: the arc starts at 30° and spans 300°,
            // leaving a 60° gap.
            p.drawArc(mark.adjusted(2, 2, -2, -2), 30 * 16, 300 * 16);
            break;
        case chartcursor::Target:
            p.drawEllipse(mark.adjusted(3, 3, -3, -3));
            break;
        case chartcursor::CopyPrices:
            p.drawRect(16, 16, 9, 11);
            p.drawRect(20, 19, 9, 11);
            break;
        case chartcursor::Zoom:
            p.drawEllipse(15, 15, 10, 10);
            p.drawLine(24, 24, 30, 30);
            break;
        case chartcursor::Pitchfork:
            p.drawLine(mark.left(), 22, 30, 22);
            p.drawLine(20, 16, 30, 16);
            p.drawLine(20, 28, 30, 28);
            break;
        case chartcursor::Cross:
            p.drawRect(18, 18, 8, 8);
            break;
        // TrendLine, and any drawn number without its own case, gets the diagonal.
        default: // trend line
            p.drawLine(mark.left(), mark.bottom(), mark.right(), mark.top());
            break;
        }
    });
    return QCursor(pixmap, 8, 8);
}

} // namespace

QCursor ChartCursor(int id) {
    switch (id) {
    case chartcursor::HandMove:
        return QCursor(Qt::ClosedHandCursor);
    case chartcursor::Hand:
        return QCursor(Qt::PointingHandCursor);
    case chartcursor::NoDrop:
        return QCursor(Qt::ForbiddenCursor);
    case chartcursor::SizeNS:
        return QCursor(Qt::SizeVerCursor);
    case chartcursor::SizeWE:
        return QCursor(Qt::SizeHorCursor);
    default:
        break;
    }
    // The standard shapes have already returned above, so HandMove never reaches the drawing.
    if (id < chartcursor::HorFib || id > chartcursor::Pitchfork)
        return QCursor(Qt::ArrowCursor);
    // The cache is never cleared, so each drawn cursor is built once for the life of the program.
    static std::map<int, QCursor> cache;
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.emplace(id, DrawCursor(id)).first;
    return it->second;
}

} // namespace korvane

/*
 * A widget under a chart body's panes that builds the time grid from the active view's bars and
 * the body's time axis. It paints the grid into an off-screen image and copies that to the screen,
 * with the cross-hair's time label on top. Repaint keeps a snapshot of what the image shows and
 * redraws only when the snapshot changes. Mouse press, move and release drive the time-scale drag.
 * The context menu opens the chart properties or resets the horizontal scale.
 */
#include "chartwin/TimeRule.h"

#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPropertiesDialog.h"
#include "chartwin/CrossHair.h"
#include "chartwin/TimeRulePaint.h"
#include "core/Dictionary.h"
#include "core/Seam.h"
#include "core/ui/QtText.h"
#include "market/CandleIntervals.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace korvane {

TTimeRule::TTimeRule(TGrFrameSet& body, QWidget* parent) : QWidget(parent), body_(body) {
    // Each paint covers the whole widget from the image, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(QStringLiteral("HorRulesPaint"));
}

std::pair<int, int> TTimeRule::AreaBounds() const {
    // The body's chart edges, shifted by where this widget sits in the body.
    const QPoint origin = mapTo(&body_, QPoint(0, 0));
    return {body_.ChartLeft() - origin.x(), body_.ChartRight() - origin.x()};
}

void TTimeRule::BuildTimeGrid() {
    const auto [left, right] = AreaBounds();
    BuildGrid(grid_, left, right,
              [this](int x) { return body_.ClientToChartScr(mapTo(&body_, QPoint(x, 0)).x()); });
}

void TTimeRule::BuildGrid(TTimeGrid& grid, int left, int right, std::function<int(int)> toChartScreen) {
    TGraphicsScreen* model = body_.ChartModel();
    TSSGraphicsView* view = model ? model->ActiveView() : nullptr;
    // Without an active view or any pane, the grid is emptied.
    if (!view || body_.GetPaneCount() == 0) {
        grid.Clear();
        return;
    }
    TGridDescriptor& axis = body_.TimeAxis();
    TTimeGridFrame frame;
    frame.Axis = &axis;
    frame.Interval = model->Interval();
    frame.AreaLeft = left;
    frame.AreaRight = right;
    frame.ToChartScreen = std::move(toChartScreen);
    // Bars are sorted by position: only those in view (and one either side) are taken.
    const int count = view->CandleCount();
    const double from = axis.Origin(), to = from + axis.Span();
    int lo = 0, hi = count;
    // Binary search for the first bar whose axis time lies past the axis origin.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (view->GetCandle(mid)->AxisTime <= from)
            lo = mid + 1;
        else
            hi = mid;
    }
    bars_.clear();
    const double length = GetIntervalLength(model->Interval());
    for (int i = std::max(0, lo - 1); i < count; ++i) {
        const TData& bar = *view->GetCandle(i);
        // Uses the interval's length when it is positive, and the bar's own duration otherwise.
        bars_.push_back({bar.Time, bar.AxisTime, length > 0 ? length : bar.Duration});
        // The first bar past the right edge is taken, then the loop stops.
        if (bar.AxisTime > to)
            break;
    }
    frame.TimeAt = [view](double position) {
        const TData* nearest = view->FindNearestItem(position);
        // Where no bar is, the time is the nearest bar's time plus the distance to it in axis
        // units. With no bar at all, it is the position itself.
        return nearest ? nearest->Time + (position - nearest->AxisTime) : position;
    };
    grid.Build(frame, bars_);
}

void TTimeRule::PaintForPrint(TCanvas& canvas, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    // The printed rule spans the page's width; the printed panes start at its left edge, so its
    // coordinates are theirs and their ticks and grid lines take the same items. The next
    // refresh builds the screen's grid again.
    BuildGrid(grid_, 0, width, [](int x) { return x; });
    TTimeRulePicture picture;
    picture.Size = {width, height};
    picture.Screen = false;
    picture.AreaRight = width;
    picture.HasRange = body_.TimeAxis().RangeSet();
    picture.Items = grid_.Items();
    PaintTimeRule(canvas, TimeRuleLook(&body_.Properties(), true), picture);
}

void TTimeRule::Repaint() {
    if (width() <= 0 || height() <= 0)
        return;
    // A hidden rule (not laid out yet: Qt's default size) paints when it shows.
    stale_ = !isVisible();
    if (stale_)
        return;
    const auto [left, right] = AreaBounds();
    TTimeRulePicture picture;
    picture.Size = {width(), height()};
    picture.AreaRight = right;
    picture.HasRange = body_.TimeAxis().RangeSet();
    picture.Items = grid_.Items();
    if (drag_.Dragging())
        picture.DragLine = std::pair{drag_.StartX(), drag_.EndX()};
    TShown shown{size(), right, picture.HasRange, picture.DragLine, TimeRuleLook(&body_.Properties(), false),
                 {}};
    shown.Labels.reserve(picture.Items.size());
    for (const TTimeGridItem& item : picture.Items)
        shown.Labels.emplace_back(item.RuleX, item.Major, item.Text);
    if (buffer_.size() == size() && shown == shown_) {
        // The cross-hair's time is painted over the buffer and may have moved with the axis.
        if (CrossTimeLabel(body_, *this, grid_.Items()))
            update();
        return;
    }
    // The image is made anew only when the widget's size has changed.
    if (buffer_.size() != size())
        buffer_ = QImage(size(), QImage::Format_RGB32);
    QPainter painter(&buffer_);
    TQtCanvas canvas(painter);
    PaintTimeRule(canvas, shown.Look, picture);
    // The painter lets go of the image before the screen is asked to update.
    painter.end();
    shown_ = std::move(shown);
    update();
}

void TTimeRule::DrawTimeTicks(TCanvas& canvas, TGrFrame&, int, int height) {
    // Ticks sit on the pane's bottom row.
    korvane::DrawTimeTicks(canvas, TimeRuleLook(&body_.Properties(), false), grid_.Items(), height - 1,
                           nullptr);
}

void TTimeRule::paintEvent(QPaintEvent*) {
    // A repaint skipped while hidden, or a resized widget, redraws the image first.
    if (stale_ || buffer_.size() != size())
        Repaint();
    QPainter painter(this);
    painter.drawImage(0, 0, buffer_);
    if (const auto cross = CrossTimeLabel(body_, *this, grid_.Items())) {
        TQtCanvas canvas(painter);
        PaintCrossTimeLabel(canvas, {width(), height()}, *cross);
    }
}

void TTimeRule::resizeEvent(QResizeEvent*) {
    Repaint();
}

void TTimeRule::mousePressEvent(QMouseEvent* event) {
    // The press passes whether the left button alone is down.
    drag_.Press(event->position().toPoint().x(), event->buttons() == Qt::LeftButton);
    if (drag_.Dragging())
        Repaint();
}

void TTimeRule::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_.Dragging())
        return;
    drag_.Move(event->position().toPoint().x());
    Repaint();
}

void TTimeRule::mouseReleaseEvent(QMouseEvent*) {
    if (!drag_.Dragging())
        return;
    const double scale = body_.TimeAxis().TimeScale();
    const double zoomed = drag_.Release(scale, width());
    // An unchanged scale only repaints the rule; otherwise the body zooms its time axis.
    if (zoomed != scale)
        body_.ZoomTimeTo(zoomed);
    else
        Repaint();
}

void TTimeRule::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setObjectName("HRulesPopupMenu");
    QAction* properties =
        menu.addAction(ToQ(Dictionary().GetText("HRulesPopupMenu_VrulesProperties", "Properties")));
    properties->setObjectName("VrulesProperties");
    // The item is enabled only while a properties dialog is bound, and the dialog is checked again
    // when the item is chosen.
    properties->setEnabled(Seam<IChartPropertiesDialog>() != nullptr);
    connect(properties, &QAction::triggered, this, [this] {
        IChartPropertiesDialog* dialog = Seam<IChartPropertiesDialog>();
        if (!dialog)
            return;
        // The settings stop being the defaults only when the dialog returns true; the panes
        // repaint either way.
        if (dialog->ShowChartParams(body_, chartpropertiespage::TimeRule))
            body_.DefaultSettings = false;
        body_.RepaintPanes();
    });
    QAction* reset = menu.addAction(ToQ(Dictionary().TextById(10192, "Default Horizontal Scale")));
    reset->setObjectName("ResetZoom");
    connect(reset, &QAction::triggered, this, [this] { body_.DefaultHorizontalScale(); });
    // Runs the menu modally at the click's screen point.
    menu.exec(event->globalPos());
}

} // namespace korvane

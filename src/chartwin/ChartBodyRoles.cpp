/*
 * Wires each chart pane to its interactive parts: overlays, a mouse with hooks into pane lookups,
 * popups and double-clicks, a cross-hair, and a price-scale mouse. A role set ties these together,
 * and the pane calls it to paint over its chart area and price scale, open the scale menu and end
 * a pending drawing. For a pane inside a body, the mouse also asks the body about the cross-hair,
 * vertical lines and indicator removal, and an input router is attached. The body installer
 * creates the time rule and registers the pane installer to run on each pane the body makes.
 */
#include "chartwin/ChartBodyRoles.h"

#include "chart/PolyLine.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartPaneOverlays.h"
#include "chartwin/CrossHair.h"
#include "chartwin/PaneDoubleClick.h"
#include "chartwin/PaneDrawing.h"
#include "chartwin/PaneInputRouter.h"
#include "chartwin/PaneMenuItems.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneObjectPopup.h"
#include "chartwin/PaneObjectProperties.h"
#include "chartwin/PaneRoles.h"
#include "chartwin/PaneSeriesPopups.h"
#include "chartwin/PriceScaleMouse.h"
#include "chartwin/TimeRule.h"

#include <QMenu>
#include <QPainter>

namespace korvane {

namespace {

// Made after the mouse and the cross-hair, so that it outlives them among the pane's children.
class TPaneRoleSet : public QObject, public IPaneRoles {
public:
    // Parented to the pane, so the pane deletes it. The mouse, cross-hair and scale references it
    // holds must live at least as long.
    TPaneRoleSet(TGrFrame& pane, TPaneMouse& mouse, TcrossDescriptor& cross, TPriceScaleMouse& scale)
        : QObject(&pane), pane_(pane), mouse_(mouse), cross_(cross), scale_(scale) {}

    TPaneMouse& Mouse() override { return mouse_; }
    TcrossDescriptor& CrossHair() override { return cross_; }
    // The cross-hair paints first and the mouse overlays second, so the overlays end up on top.
    void PaintChartArea(QPainter& painter, const QImage& picture, const QRegion& dirty) override {
        cross_.PaintOver(painter, picture, dirty);
        mouse_.PaintOverlays(painter);
    }
    void PaintPriceScaleOver(TCanvas& canvas, int width, int height) override {
        PaintCrossPriceLabel(pane_, canvas, width);
        scale_.PaintMarker(canvas, width, height);
    }
    // The global point is mapped into scale coordinates to pick the menu, which then runs modally
    // at the global point.
    void PriceScaleMenu(const QPoint& globalPos) override {
        scale_.PopupAt(pane_.PriceScale()->mapFromGlobal(globalPos))->exec(globalPos);
    }
    void PaneDeactivated() override { mouse_.Drawing().FinishPendingObject(); }

private:
    TGrFrame& pane_;
    TPaneMouse& mouse_;
    TcrossDescriptor& cross_;
    TPriceScaleMouse& scale_;
};

// The pane's mouse asks the chart-wide parts first: the cross-hair, the vertical lines.
void HookBody(TGrFrameSet& body, TGrFrame& pane, TPaneMouseHooks& hooks) {
    // The lambdas hold the body and pane by reference, so the mouse must not use them after either
    // is gone.
    hooks.CrossHairOn = [&body] { return body.CrossHairOn(); };
    hooks.BodyMouseDown = [&body, &pane](int button, uint8_t keys, int x, int y) {
        return body.VertLinesMouseDown(pane, button, keys, x, y);
    };
    // Instances arrive as opaque pointers. Each is treated as a TSignalHolder, and all of them are
    // removed in one call.
    hooks.RemoveIndicators = [&body](const std::vector<const void*>& instances) {
        std::vector<TSignalHolder*> list;
        for (const void* instance : instances)
            list.push_back(static_cast<TSignalHolder*>(const_cast<void*>(instance)));
        body.RemoveInstances(std::move(list), true);
    };
}

} // namespace

void InstallPaneRoles(TGrFrame& pane) {
    pane.SetOverlays(std::make_unique<TChartPaneOverlays>(pane));
    // Each installs its event filter on the chart area; the last installed sees events first.
    auto* mouse = new TPaneMouse(pane);
    auto* cross = new TcrossDescriptor(pane);
    TPaneMouseHooks& hooks = mouse->Hooks;
    // Tried in order: an off-range price label click first, then an off-range time label click.
    hooks.LeftClickTests.push_back([&pane](int x, int y) { return pane.OffRangePriceLabelClick(x, y); });
    hooks.LeftClickTests.push_back([&pane](int x, int y) { return pane.OffRangeTimeLabelClick(x, y); });
    hooks.IndicatorOfLine = IndicatorOfLine;
    hooks.ObjectPopup = [mouse](TBg* object, int x, int y) { PopupObjectMenu(*mouse, object, x, y); };
    hooks.SeriesPopup = [&pane](TBg* object, int x, int y) { return PopupSeriesMenu(pane, object, x, y); };
    hooks.DoubleClick = [&pane](int x, int y) { HandleDoubleClick(pane, x, y); };
    // Returns a newly released segment that the caller owns, or null when the object is not a
    // polyline.
    hooks.SegmentCopy = [](TBg* object, int x, int y) -> TBg* {
        auto* line = dynamic_cast<TPolyLine*>(object);
        return line ? line->HitTestSegments({x, y}).release() : nullptr;
    };
    // Made last so it outlives the mouse and cross-hair it refers to. The price-scale mouse is
    // created here as well.
    pane.SetRoles(new TPaneRoleSet(pane, *mouse, *cross, *new TPriceScaleMouse(pane)));
    // A pane shown alone gets no body hooks and no input router.
    if (TGrFrameSet* body = pane.Body()) {
        HookBody(*body, pane, hooks);
        new TPaneInputRouter(pane); // owned by the pane's chart area
    }
}

void InstallBodyRoles(TGrFrameSet& body) {
    // The time rule is made once per body, and the pane installer is stored for the body to run on
    // each new pane.
    body.SetTimeRule(*new TTimeRule(body));
    body.SetPaneRoles(InstallPaneRoles);
}

} // namespace korvane

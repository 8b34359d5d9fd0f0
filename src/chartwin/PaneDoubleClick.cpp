/*
 * Resolves a double click on a pane by testing what lies under the point in a fixed order; the
 * first match acts. The order is: indicator labels, price labels, trade-line tags, the body's own
 * handler, the objects hit (selected ones first), trade-line info labels and trading-system
 * symbols. ObjectDoubleClick performs the action for a single object: it toggles a line's ray,
 * edits series objects, changes orders, or opens properties.
 */
#include "chartwin/PaneDoubleClick.h"

#include "chart/CandleView.h"
#include "chart/GraphicsSet.h"
#include "chart/LabeledLines.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/PolyLine.h"
#include "chart/SHforIF.h"
#include "chart/SignalHolder.h"
#include "chart/SignalLabel.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartPropertiesDialog.h"
#include "chartwin/PaneMenuItems.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneObjectProperties.h"
#include "chartwin/PaneOverlayPass.h"
#include "chartwin/PaneSeriesPopups.h"
#include "chartwin/PaneTradingSymbols.h"
#include "chartwin/PaneTradingSystemsList.h"
#include "chartwin/TradeLineClass.h"
#include "chartwin/TradeLineCommands.h"
#include "settings/DrawingGlobals.h"

#include <typeinfo>

namespace korvane {

namespace {

// Chart integer settings the price labels follow.

// The indicator label under the point takes the click, whatever its view shows.
bool IndicatorLabelClick(TGrFrame& pane, TPoint p) {
    TLogicalLayerSet* contents = pane.LogicalLayerSet();
    // Sets and views are walked from last to first. The first active label hit takes the click and
    // returns true, even when its view has no signal holder of either kind.
    for (int s = contents ? contents->Count() - 1 : -1; s >= 0; --s) {
        TGraphicsSet& set = *contents->Items(s);
        for (int v = set.ViewCount() - 1; v >= 0; --v) {
            TGraphicsView& view = *set.View(v);
            if (!view.Active || !view.Label() || !view.Label()->HitTest(p))
                continue;
            // A mirrored holder opens the trading-system window for its instance. A plain signal
            // holder runs the pane menu's "Editstudies" command when one is registered.
            if (auto* mirrored = dynamic_cast<TSHforIF*>(view.SignalHolder())) {
                ShowTradingSystemWindow(pane, mirrored->MirroredInstanceId());
            } else if (dynamic_cast<TSignalHolder*>(view.SignalHolder())) {
                const auto it = PaneMenuCommands().find("Editstudies");
                if (it != PaneMenuCommands().end() && it->second)
                    it->second(pane, 0.0);
            }
            return true;
        }
    }
    return false;
}

// Which of the three price labels lies under the point: 0 last, 1 highest, 2 lowest; -1 none.
int PriceLabelAt(const TGrFrame& pane, TPoint p) {
    const TGrFrame::TPriceLabels labels = pane.PriceLabels();
    for (int i = 0; i < 3; ++i)
        if (labels[size_t(i)] && labels[size_t(i)]->HitTest(p))
            return i;
    return -1;
}

// Whether a double click on that price label opens the chart properties.
bool PriceLabelOpens(const TGrFrame& pane, int label) {
    // Only label kind 1 opens anything. The last-price label then always opens; the high and low
    // labels also need their visibility setting at 1 and a body with a high/low interval.
    if (label < 0 || pane.GetChartInt(ChartIntSlot::LpLabelKind) != 1)
        return false;
    if (label == 0)
        return true;
    const int visible = pane.GetChartInt(label == 1 ? ChartIntSlot::MaxLVisible : ChartIntSlot::MinLVisible);
    return visible == 1 && pane.Body() && IsHighLowInterval(pane.Body()->WindowInterval());
}

// A trade line's double click: an order line opens its change dialog, the others do nothing.
void TradeLineDoubleClick(TGrFrame& pane, TBg& line) {
    pane.Mouse().StartSelectionMode();
    pane.FullRepaint();
    const TTradeLineClass kind = TradeLineClassOf(line);
    if (kind == TTradeLineClass::Order || kind == TTradeLineClass::PAMOrder)
        RunTradeLineCommand(pane, line, TTradeCommand::Change);
}

} // namespace

bool HandleDoubleClick(TGrFrame& pane, int x, int y) {
    const TPoint p{x, y};
    if (IndicatorLabelClick(pane, p))
        return true;
    const int priceLabel = PriceLabelAt(pane, p);
    // A price label that opens the properties returns false even though it acted. A label that
    // does not open falls through to the later tests.
    if (priceLabel >= 0 && PriceLabelOpens(pane, priceLabel)) {
        OpenChartPropertiesPage(pane, priceLabel == 0 ? chartpropertiespage::LastPrice
                                                      : chartpropertiespage::HighLowLines);
        return false;
    }
    Tgroup* objects = pane.Mouse().Objects();
    // Trade-line tags are tested before the body's handler and before any object.
    if (TBg* tagged = objects ? objects->HitTestTag(p) : nullptr) {
        TradeLineDoubleClick(pane, *tagged);
        return true;
    }
    if (TGrFrameSet* body = pane.Body(); body && body->DblClickHandle(pane, x, y))
        return true;
    Tgroup* selection = pane.Mouse().Selection();
    // Hits in the selection take precedence; all objects are tested only when no selected object
    // is under the point.
    std::vector<TBg*> hits = selection ? selection->HitTestAll(p) : std::vector<TBg*>{};
    const bool fromSelection = !hits.empty();
    if (hits.empty() && objects)
        hits = objects->HitTestAll(p);
    if (!hits.empty()) {
        // Only the first hit acts, together with the handle under the point.
        ObjectDoubleClick(pane, *hits.front(), fromSelection, hits.front()->HitTestHandle(p));
        return false;
    }
    bool taken = false;
    // A price label still under the point here does not open the properties, so taken stays false
    // and trade-line info labels are not tested.
    if (priceLabel >= 0) {
        taken = PriceLabelOpens(pane, priceLabel);
    } else if (TBg* labelled = objects ? objects->HitTestInfoLabel(p) : nullptr) {
        TradeLineDoubleClick(pane, *labelled);
        taken = true;
    }
    // A trading system's symbol opens the chart's list of systems with its instance.
    if (const std::string instanceId = TradingSystemSymbolAt(pane, p); !instanceId.empty()) {
        ShowTradingSystemWindow(pane, instanceId);
        return true;
    }
    return taken;
}

void ObjectDoubleClick(TGrFrame& pane, TBg& object, bool, int handle) {
    // The pane switches to selection before the action and repaints again afterwards, since the
    // dialogs may change the object.
    pane.Mouse().StartSelectionMode();
    pane.FullRepaint();
    // An exact type match, so classes derived from TPolyLine do not toggle rays. For example, a
    // double click on handle 1 flips Ray1, turning a missing ray beyond the second end on, and
    // marks the line's look as its own.
    if (typeid(object) == typeid(TPolyLine) && (handle == 0 || handle == 1)) {
        auto& line = static_cast<TPolyLine&>(object);
        bool& ray = handle == 0 ? line.Ray0 : line.Ray1;
        ray = !ray;
        line.SetOwnLook(true);
    } else if (object.Is(TChartObjectKind::Candle) || object.Is(TChartObjectKind::IndicatorLine)) {
        EditSeriesObjectOnPane(pane, object);
    } else if (TradeLineClassOf(object) != TTradeLineClass::None) {
        const TTradeLineClass kind = TradeLineClassOf(object);
        if (kind == TTradeLineClass::Order || kind == TTradeLineClass::PAMOrder)
            RunTradeLineCommand(pane, object, TTradeCommand::Change);
    } else {
        EditObjectProperties(pane, object);
    }
    pane.FullRepaint();
}

} // namespace korvane

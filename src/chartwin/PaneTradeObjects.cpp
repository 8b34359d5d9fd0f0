#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneRefreshFlags.h"
#include "chartwin/TradeLineLooks.h"
#include "chartwin/TradeObjectSync.h"
#include "core/MainThread.h"

#include <QPointer>

namespace korvane {

TGrFrame::TBarsStamp TGrFrame::BarsStampOf(const TGraphicsView& view, uint64_t members) {
    TBarsStamp stamp;
    stamp.Members = members;
    stamp.Count = view.CandleCount();
    if (stamp.Count > 0) {
        const TData& first = *view.GetCandle(0);
        const TData& last = *view.GetCandle(stamp.Count - 1);
        stamp.Times = {first.Time, first.AxisTime, last.Time, last.AxisTime};
    }
    return stamp;
}

void TGrFrame::SyncTradeObjects(uint8_t flags) {
    TGraphicsSet* set = FirstGraphicsSet();
    if (!host_ || !set || !set->Owner() || !Body())
        return;
    const bool pricePane = (Kind() & 0xFFFF) == panekind::Price;
    // An indicator order's line is on the pane of its indicator, of whatever kind.
    const uint8_t handled = pricePane ? paneflag::PriceAlerts | paneflag::Layout | paneflag::Data |
                                            paneflag::FibonacciAlerts | paneflag::DrawingToolAlerts |
                                            paneflag::IndicatorOrders
                                      : paneflag::IndicatorOrders;
    if (!(flags & handled))
        return;
    Tgroup& objects = set->UserObjects();
    const TChartObjectContext context{nullptr, nullptr, timeAxis_, &set->PriceAxis(), set->Layer(), layers_};
    const int32_t instrumentId = set->Owner()->InstrumentId();
    // A freed line leaves the selection first.
    const std::function<void(TBg*)> unselect = [this](TBg* line) {
        if (Tgroup* selection = HasRoles() ? Mouse().Selection() : nullptr)
            selection->Remove(line, false);
    };
    if (flags & paneflag::IndicatorOrders)
        SyncIndicatorOrderLines(objects, context, instrumentId, UniqueID(),
                                Body()->TradeLineSettings.AllAccounts, unselect);
    if (!pricePane)
        return;
    if (flags & paneflag::PriceAlerts)
        SyncPriceAlertLines(objects, context, instrumentId, unselect);
    if (flags & paneflag::FibonacciAlerts)
        SyncToolAlerts(objects, true);
    if (flags & paneflag::DrawingToolAlerts)
        SyncToolAlerts(objects, false);
    if (flags & paneflag::Layout) {
        if (!tradeModels_) {
            tradeModels_ = std::make_unique<TTradeLineModels>();
            tradePass_ = std::make_unique<TTradeLinePass>();
        }
        // A summary line holds its model bare: the models a refill drops stay alive until their
        // lines have left their looks behind.
        const TChartModelList previousSummaries = tradeModels_->Summaries;
        tradeModels_->Fill(instrumentId, Body()->TradeLineSettings);
        if (!SyncTradeLines(objects, context, *tradeModels_, unselect, set->Owner(), TradeLinesPerTurn,
                            tradePass_.get()))
            QueueTradeLines();
    }
    // New bars move the open times' columns too; a pass that went on where the last one stopped
    // left the other lines as they were.
    // A rate that brings no bar leaves them too: thousands of lines are not walked for it.
    if (flags & (paneflag::Layout | paneflag::Data))
        if (const TGraphicsView* view = GetGraphicsView()) {
            const TBarsStamp bars = BarsStampOf(*view, objects.Revision());
            if (!(flags & paneflag::Data) && tradePass_ && tradePass_->Resumed) {
                UpdateTradeLineStartTimes(tradePass_->Made, *view);
            } else if ((flags & paneflag::Layout) || bars != startTimesFor_) {
                UpdateTradeLineStartTimes(objects, *view);
                startTimesFor_ = bars;
            }
        }
}

void TGrFrame::QueueTradeLines() {
    if (tradeLinesQueued_)
        return;
    tradeLinesQueued_ = true;
    PostToMainThreadLater([pane = QPointer<TGrFrame>(this)] {
        if (!pane)
            return;
        pane->tradeLinesQueued_ = false;
        pane->SyncTradeObjects(paneflag::Layout);
        if (pane->tradeLinesQueued_)
            return; // the chart repaints once the last slice is made
        if (TGrFrameSet* body = pane->Body())
            body->Refresh(0); // as after a trade change, the lines already made
        else
            pane->FullRepaint();
    });
}

} // namespace korvane

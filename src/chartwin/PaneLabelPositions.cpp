/*
 * Sends a pane's labels back to their default places: labelled lines among the first set's user
 * objects, the current-rate, high and low line labels, active indicator views' labels and the rate
 * box. It then repaints and stores the trade lines' looks through the first set's owner.
 */
#include "chart/CandleView.h"
#include "chart/GraphicsSet.h"
#include "chart/LabeledLines.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrderLines.h"
#include "chart/SignalLabel.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneHost.h"
#include "chartwin/TradeLineLooks.h"

namespace korvane {

void TGrFrame::ResetAllLabelPositions() {
    TGraphicsSet* first = FirstGraphicsSet();
    if (first)
        for (TBg* object : first->UserObjects().Members())
            if (auto* line = dynamic_cast<TlabeledOrtLine*>(object))
                line->Label().DefaultPlace = true;
    // The price lines' labels go back together when any of them was moved.
    if (TGraphicsView* view = host_ && host_->ChartModel() ? GetGraphicsView() : nullptr) {
        // The main view is read only when the host has a chart model.
        T_o_Label* labels[] = {&view->CurrentRateLine().Label(), &view->HighLine().Label(),
                               &view->LowLine().Label()};
        if (!labels[0]->DefaultPlace || !labels[1]->DefaultPlace || !labels[2]->DefaultPlace)
            for (T_o_Label* label : labels)
                label->DefaultPlace = true;
    }
    // Every logical layer set is walked, but only active views that have a label are reset; hidden
    // views keep their places.
    if (TLogicalLayerSet* sets = LogicalLayerSet())
        for (int s = 0; s < sets->Count(); ++s)
            for (int v = 0; v < sets->Items(s)->ViewCount(); ++v)
                if (TGraphicsView* view = sets->Items(s)->View(v); view->Active && view->Label())
                    view->Label()->DefaultPosition = true;
    if (TchartWND* box = RateBox())
        box->SetDefaultPosition();
    FullRepaint();
    // The trade lines keep their default places across the next rebuild.
    if (first && first->Owner())
        StoreTradeLineLooks(*first->Owner(), first->UserObjects());
}

} // namespace korvane

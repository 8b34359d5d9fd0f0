/*
 * Two pane-menu commands on a chart's history. One exports every bar of the body's price pane. The
 * other deletes the cache file named for the window's instrument and interval, then tells the
 * user. A std::exception in either is logged and goes no further.
 */
#include "chartwin/PaneHistoryCommands.h"

#include "chart/CandleView.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PriceExport.h"
#include "core/DetailedLog.h"
#include "core/MessageBox.h"
#include "market/CandleIntervals.h"
#include "market/HistoryCache.h"
#include "market/InstrumentContainer.h"

#include <filesystem>

namespace korvane {

void CopyAllChartHistory(TGrFrame& pane) {
    TGrFrameSet* body = pane.Body();
    // The export reads the price pane whichever pane was clicked; without a body or a price pane
    // there is nothing to copy.
    TGrFrame* price = body ? body->GetPricePane() : nullptr;
    const TGraphicsView* view = price ? price->GetGraphicsView() : nullptr;
    if (!view || view->CandleCount() == 0)
        return;
    try {
        ExportPaneData(*price, 0, view->CandleCount() - 1);
    } catch (const std::exception& e) {
        LogFailure("Copying the chart history", e); // the chart stays as it is
    }
}

void FlushChartHistoryCache(TGrFrame& pane) {
    TGrFrameSet* body = pane.Body();
    const TInstrumentModel* instrument =
        body ? InstrumentContainer().FindById(body->WindowInstrumentId()) : nullptr;
    if (!instrument)
        return;
    const int32_t interval = body->WindowInterval();
    try {
        std::error_code ec;
        // With the error_code overload a missing file is no error, so it counts as deleted; only a
        // real failure sets ec.
        std::filesystem::remove(HistoryCacheFileName(instrument->InstrumentId(), interval), ec);
        if (ec)
            throw std::filesystem::filesystem_error("removing the history cache file", ec);
    } catch (const std::exception& e) {
        LogFailure("Deleting the cached chart history", e);
        // The message box reports only a deletion that went through.
        return;
    }
    ShowMessageBox("Cached history data for " + instrument->GetCcy1() + "/" + instrument->GetCcy2() + " " +
                       IntervalShortName(interval) + " has been deleted.\n" +
                       "You must restart Korvane to download new chart history data. \n\n" +
                       "Note: Clicking [OK] will NOT automatically restart Korvane.",
                   "Korvane", TMsgDlgType::mtInformation);
}

} // namespace korvane

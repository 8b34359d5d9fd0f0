// The status-line texts and the data window while the pointer moves over a pane.
#include "chartwin/PaneCursorStatus.h"

#include "chart/CandleView.h"
#include "chart/ChartObject.h"
#include "chart/GraphicsSet.h"
#include "chart/GridDescriptor.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/DataWindow.h"
#include "chartwin/PaneHost.h"
#include "core/DateTime.h"
#include "core/Dictionary.h"
#include "core/FloatText.h"
#include "core/Seam.h"
#include "core/ui/StatusLine.h"
#include "market/InstrumentContainer.h"
#include "script/DataContainers.h"
#include "settings/ProgramOptions.h"

#include <QString>

#include <cmath>
#include <vector>

namespace korvane {

namespace {

// Null without a host; the functions below then change no text.
TStatusLine* StatusLineOf(const TGrFrame& pane) {
    return pane.Host() ? pane.Host()->WindowStatusLine() : nullptr;
}

// The instrument's digits for the hover text: 4 when the instrument is not listed.
int HoverDigits(const TGrFrame& pane) {
    // The instrument is looked up by the host window's instrument id.
    const TInstrumentModel* instrument =
        pane.Host() ? InstrumentContainer().FindById(pane.Host()->WindowInstrumentId()) : nullptr;
    return instrument ? instrument->Digits() : 4;
}

bool IsBoxChartPane(const TGrFrame& pane) {
    // The low 16 bits of the pane kind hold the panekind value.
    const uint32_t kind = pane.Kind() & 0xFFFF;
    return kind == panekind::PointAndFigure || kind == panekind::Renko || kind == panekind::Kagi;
}

// The first bar or indicator point of the active views' visible items under the point.
const TData* SeriesItemAt(const TGrFrame& pane, int x, int y) {
    const TGraphicsSet* set = pane.FirstGraphicsSet();
    if (!set)
        return nullptr;
    // Views are tried in order, and within each view its paint group's members. The first member
    // hit decides, so a hit that is not a bar or indicator point ends the search with null.
    for (int v = 0; v < set->ViewCount(); ++v) {
        TGraphicsView* view = set->View(v);
        if (!view->Active)
            continue;
        for (TBg* member : view->PaintGroup().Members())
            if (TBg* hit = member->HitTest({x, y})) {
                if (const auto* bar = dynamic_cast<const TcAncestor*>(hit))
                    return bar->Data();
                return nullptr;
            }
    }
    return nullptr;
}

void FillDataWindow(TGrFrame& pane, IDataWindow& window, int x) {
    TGrFrameSet* body = pane.Body();
    std::vector<const TData*> items;
    // Nothing is shown when there is no body or the body collects no items at column x.
    if (!body || !body->CollectDataAt(x, items))
        return;
    const TGraphicsSet* set = pane.FirstGraphicsSet();
    // Digits fall back to 4 without a graphics set.
    window.ShowValues(items, set ? set->PriceDigits : 4, PaneChartType(pane));
}

} // namespace

int PaneChartType(const TGrFrame& pane) {
    const TGrFrameSet* body = pane.Body();
    // With a body, the body's price pane is asked, so every pane of a chart reports the main
    // chart's type. Without a body, the pane itself is asked. The result is 0 when no view is
    // found.
    const TGrFrame* price = body ? body->GetPricePane() : &pane;
    const TGraphicsView* view = price ? price->GetGraphicsView() : nullptr;
    return view ? static_cast<int>(view->ChartType()) : 0;
}

void ShowCursorStatus(TGrFrame& pane, bool drawing, int x, int y) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    TStatusLine* status = StatusLineOf(pane);
    // Needs a set, a time axis and a status line; otherwise nothing changes, and stale texts are
    // not cleared either.
    if (!set || !pane.TimeAxis() || !status)
        return;
    // The bar nearest in time to the pointer column. Without one, both texts are emptied.
    const TData* point = set->FindNearestItem(pane.TimeAxis()->PixelToValueF(x));
    if (point) {
        const TProgramOptions* options = ProgramOptions();
        const std::string format =
            options ? options->DateFormat + " " + options->TimeFormat : std::string("mm\"/\"dd\"/\"yy hh:mm");
        status->SetFirstText(QString::fromStdString(FormatDateTime(format, point->Time)));
        status->SetSecondText(
            QString::fromStdString(FormatFixed(set->PriceAxis().PixelToValueF(y), 15, set->PriceDigits)));
    } else {
        status->SetFirstText({});
        status->SetSecondText({});
    }
    // Hover info only on price panes, and not while drawing or dragging objects; other panes leave
    // the third text as it is.
    if (IsPriceKind(pane.Kind()) && !drawing && !pane.ObjectsDragging) {
        if (const TData* hovered = SeriesItemAt(pane, x, y))
            ShowItemInfo(pane, *hovered);
        else
            ClearItemInfo(pane);
    }
    // The data window is filled only when it is registered and shown.
    if (IDataWindow* window = Seam<IDataWindow>(); window && window->Shown()) {
        FillDataWindow(pane, *window, x);
        // Box charts (point and figure, Renko, Kagi) also get the window's row count updated for
        // the chart type.
        if (IsBoxChartPane(pane))
            window->UpdateRowCount(PaneChartType(pane));
    }
}

void ShowItemInfo(TGrFrame& pane, const TData& item) {
    if (TStatusLine* status = StatusLineOf(pane))
        status->SetRightText(
            QString::fromStdString(ItemInfoText(item, PaneChartType(pane), HoverDigits(pane))));
}

void ClearItemInfo(TGrFrame& pane) {
    // The text is cleared only when it is not already empty, which avoids a redundant set on every
    // move.
    if (TStatusLine* status = StatusLineOf(pane); status && !status->RightText().isEmpty())
        status->SetRightText({});
}

void ShowLastBarInDataWindow(TGrFrame& pane) {
    IDataWindow* window = Seam<IDataWindow>();
    if (!window || !window->Shown())
        return;
    // The rightmost column is width - 1.
    FillDataWindow(pane, *window, pane.ChartArea()->width() - 1);
    window->UpdateRowCount(PaneChartType(pane));
}

std::string ItemInfoText(const TData& item, int chartType, int digits) {
    const TProgramOptions* options = ProgramOptions();
    const std::string dateFormat = options ? options->DateFormat : "mm\"/\"dd\"/\"yy";
    const std::string timeFormat = options ? options->TimeFormatWithSeconds : "hh:mm:ss";
    const auto when = [&](TDateTime t) { return FormatDateTime(dateFormat + " " + timeFormat, t); };
    const auto value = [&](double v) { return FormatFixed(v, 15, digits); };
    // Candles are tried first, then Renko bricks. For example, a candle on a close-line chart
    // gives only "Date=… open=…", with no high, low, close or volume.
    if (const auto* candle = dynamic_cast<const Tcandle*>(&item)) {
        std::string text = TranslateById(226, "Date") + "=";
        // A zero time leaves the date blank after "Date=".
        if (candle->Time != 0)
            text += when(candle->Time);
        const auto field = [&](int term, const char* name, double v) {
            text += " " + TranslateById(term, name) + "=" + value(v);
        };
        // Heikin-Ashi charts show the derived values in the order open, high, low, close.
        if (chartType == int(TChartGraphType::HeikinAshi)) {
            field(233, "haOpen", candle->HAOpen);
            field(235, "haHigh", candle->HAHigh());
            field(236, "haLow", candle->HALow());
            field(234, "haClose", candle->HAClose());
        } else {
            field(227, "open", candle->Open);
            if (chartType != int(TChartGraphType::CloseLine)) {
                field(229, "high", candle->High);
                field(230, "low", candle->Low);
                field(228, "close", candle->Close);
            }
        }
        if (chartType != int(TChartGraphType::CloseLine))
            text += " " + TranslateById(231, "volume") + "=" + std::to_string(std::lround(candle->Volume));
        return text;
    }
    if (const auto* brick = dynamic_cast<const TRenko*>(&item))
        return TranslateById(226, "Date") + " = " + when(brick->Time) + "; " + " " +
               TranslateById(229, "high") + " = " + brick->HighText() + "; " + " " +
               TranslateById(230, "low") + " = " + brick->LowText() + "; " + " " +
               TranslateById(10265, "Number") + " = " + std::to_string(brick->Index);
    return {};
}

} // namespace korvane

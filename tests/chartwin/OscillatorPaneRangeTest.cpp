// An oscillator pane in autosize shows every visible value of its output: its lowest and highest
// rows lie inside the chart area, whatever its bottom margin.
#include "LiveChart.h"
#include "core/DateTime.h"

using namespace korvane;

namespace {

struct TOneOutput : ISignalDataHolder {
    int GetOutputCount() const override { return 1; }
};

} // namespace

TEST(OscillatorPaneRange, TheFittedRangeShowsInsideThePane) {
    test::TLiveChart chart(
        40, [](int i) { return i < 20 ? 1e-4 : -1e-4; }, 0);
    TOneOutput holder;
    // Kind 1: no bottom margin; kind 254: the usual one.
    for (const uint32_t kind : {1u, uint32_t(panekind::Indicator)}) {
        SCOPED_TRACE(kind);
        TGrFrame* pane = chart.Body().AddPaneForNewModel(kind, int16_t(kind), Now() + kind);
        ASSERT_TRUE(pane);
        TGraphicsSet& set = *pane->FirstGraphicsSet();
        auto owned = std::make_unique<TGraphicsView>(chart.Context());
        TGraphicsView& view = *owned;
        set.AddView(std::move(owned));
        for (int i = 0; i < chart.View().CandleCount(); ++i) {
            TSignalData row(1);
            row.Values[0] = 50 + 40 * std::sin(i / 4.0); // 10 .. 90
            row.UndefinedFlags[0] = false;
            row.AxisTime = chart.At(i);
            view.AppendSignalData(row, &holder);
        }
        pane->ToggleAutoSize();
        chart.Body().ArrangePanes();
        QApplication::processEvents();
        chart.Body().RefreshDefault();
        const auto range =
            set.GetPriceRange(chart.Body().TimeAxis().Origin(),
                              chart.Body().TimeAxis().Origin() + chart.Body().TimeAxis().Span());
        ASSERT_TRUE(range);
        const int height = pane->ChartArea()->height();
        ASSERT_GT(height, 40);
        const TVGridDescr& axis = set.PriceAxis();
        EXPECT_GE(axis.ValueToPixel(range->second), 0);
        EXPECT_LE(axis.ValueToPixel(range->first), height - 1 - pane->BottomMargin());
        EXPECT_GE(axis.ValueToPixel(range->first), height - 2 - pane->BottomMargin()) << "and fills it";
    }
}

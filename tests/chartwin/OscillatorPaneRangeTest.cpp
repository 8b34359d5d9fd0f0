// An oscillator pane in autosize shows every visible value of its output: its lowest and highest
// rows lie inside the chart area, whatever its bottom margin; its price scale shows its labels
// whole.
#include "LiveChart.h"
#include "core/DateTime.h"

using namespace korvane;

namespace {

struct TOneOutput : ISignalDataHolder {
    int GetOutputCount() const override { return 1; }
};

// A pane of `kind` in autosize over one output of `value(bar)` for every bar of the chart.
TGrFrame& AddOscillatorPane(test::TLiveChart& chart, TOneOutput& holder, uint32_t kind,
                            const std::function<double(int)>& value) {
    TGrFrame* pane = chart.Body().AddPaneForNewModel(kind, int16_t(kind), Now() + kind);
    EXPECT_TRUE(pane);
    TGraphicsSet& set = *pane->FirstGraphicsSet();
    auto owned = std::make_unique<TGraphicsView>(chart.Context());
    TGraphicsView& view = *owned;
    set.AddView(std::move(owned));
    for (int i = 0; i < chart.View().CandleCount(); ++i) {
        TSignalData row(1);
        row.Values[0] = value(i);
        row.UndefinedFlags[0] = false;
        row.AxisTime = chart.At(i);
        view.AppendSignalData(row, &holder);
    }
    pane->ToggleAutoSize();
    chart.Body().ArrangePanes();
    QApplication::processEvents();
    chart.Body().RefreshDefault();
    return *pane;
}

} // namespace

TEST(OscillatorPaneRange, TheFittedRangeShowsInsideThePane) {
    test::TLiveChart chart(
        40, [](int i) { return i < 20 ? 1e-4 : -1e-4; }, 0);
    TOneOutput holder;
    // Kind 1: no bottom margin; kind 254: the usual one.
    for (const uint32_t kind : {1u, uint32_t(panekind::Indicator)}) {
        SCOPED_TRACE(kind);
        TGrFrame& pane =
            AddOscillatorPane(chart, holder, kind, [](int i) { return 50 + 40 * std::sin(i / 4.0); });
        TGraphicsSet& set = *pane.FirstGraphicsSet();
        const auto range =
            set.GetPriceRange(chart.Body().TimeAxis().Origin(),
                              chart.Body().TimeAxis().Origin() + chart.Body().TimeAxis().Span());
        ASSERT_TRUE(range);
        const int height = pane.ChartArea()->height();
        ASSERT_GT(height, 40);
        const TVGridDescr& axis = set.PriceAxis();
        EXPECT_GE(axis.ValueToPixel(range->second), 0);
        EXPECT_LE(axis.ValueToPixel(range->first), height - 1 - pane.BottomMargin());
        EXPECT_GE(axis.ValueToPixel(range->first), height - 2 - pane.BottomMargin()) << "and fills it";
    }
}

// The lowest label of a pane without bottom margin sits on its last row: it moves up into the
// scale rather than being cut by the time rule below, and nothing is written across either end.
TEST(OscillatorPaneRange, EveryScaleLabelLiesWhollyInsideItsScale) {
    test::TLiveChart chart(
        40, [](int i) { return i < 20 ? 1e-4 : -1e-4; }, 0);
    TOneOutput holder;
    std::vector<TGrFrame*> panes;
    for (const uint32_t kind : {uint32_t(panekind::Indicator), 1u})
        panes.push_back(&AddOscillatorPane(chart, holder, kind, [](int i) {
            return i == 5 ? 10.0 : 50 + 40 * std::sin(i / 4.0); // 10 .. 90, 10 on a grid line
        }));
    for (TGrFrame* pane : panes) {
        SCOPED_TRACE(pane->Kind());
        const int height = pane->PriceScale()->height();
        ASSERT_GT(pane->PriceLabelHeight(), 0);
        int drawn = 0, lowest = -1;
        for (const TPaneGridItem& item : pane->PriceGrid()) {
            if (!(item.Major ? item.MajorTick : item.MinorTick) || !item.ShowLabel || item.Row < 0 ||
                item.Row >= height)
                continue;
            const std::optional<int> top = pane->PriceLabelTop(item, height);
            ASSERT_TRUE(top) << item.Label << " fits";
            EXPECT_GE(*top, 0) << item.Label;
            EXPECT_LE(*top + pane->PriceLabelHeight(), height) << item.Label;
            ++drawn;
            lowest = std::max(lowest, item.Row);
        }
        EXPECT_GE(drawn, 3);
        if (pane->BottomMargin() == 0)
            EXPECT_EQ(lowest, height - 1) << "the lowest value's label is on the last row";
        // What the scale shows: its background alone along its top and bottom rows.
        const QImage& scale = pane->PriceScaleBuffer();
        ASSERT_EQ(scale.height(), height);
        const QRgb background = scale.pixel(scale.width() - 1, height / 2);
        for (const int y : {0, height - 1})
            for (int x = 1; x < scale.width(); ++x)
                ASSERT_EQ(scale.pixel(x, y), background) << x << "," << y;
    }
}

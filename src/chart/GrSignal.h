#pragma once
#include "chart/ChartObject.h"

#include <span>
#include <string>

namespace korvane {

class TBaseGraphicsView;
class TGraphicsView;
class TSignalData;
class TSignal;

// The graphic object of one computed row of an indicator instance: every output at that bar as
// a segment to the next bar (styles 0..3), a histogram bar to price 0 (4) or a dot (5). Looks
// come from the instance when it has its own, else from its definition. The row and the view
// are borrowed. Never picked by a rubber band. Main thread.
class TGrSignal : public TBg {
public:
    using TBg::TBg;

    TChartObjectKind Kind() const override { return TChartObjectKind::IndicatorLine; }
    void SetData(TSignalData* data) { data_ = data; }
    TSignalData* Data() const { return data_; }
    void SetView(TBaseGraphicsView* view) { view_ = view; }
    TBaseGraphicsView* View() const { return view_; }

    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    // Paints rows of one view (members that are all TGrSignal) output by output, the thin solid
    // segments of each pen in one call: the pixels of painting the rows one by one, but for
    // which output lies on top where two outputs meet, with one pen change per output.
    static void PaintRun(TCanvas& canvas, const TPaintContext& context, std::span<TBg* const> rows);
    const void* PaintRunKey() const override { return view_; }
    void PaintTogether(TCanvas& canvas, const TPaintContext& context, std::span<TBg* const> run) override {
        PaintRun(canvas, context, run);
    }
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    // This object with the lowest output index under the point and its name; null, -1 and
    // empty when none.
    TBg* HitTestOutput(TPoint p, int& output, std::string& name);
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect&, bool) override { return nullptr; }
    std::optional<TDateTime> GetDataTime() const override;

private:
    struct TOutputLook {
        int Style = 0;
        TColor Color = clBlack;
        int Width = 1;
    };
    // The definition giving the output count and names; null without an instance.
    const TSignal* Definition() const;
    TOutputLook Look(int output) const;
    bool Defined(const TSignalData* row, int output) const;
    bool Paintable(const TPaintContext& context) const;
    TPen OutputPen(const TPaintContext& context, const TOutputLook& look) const;
    void PaintOutput(TCanvas& canvas, const TPaintContext& context, int output);
    static void SetRowBrush(TCanvas& canvas, const TPaintContext& context);
    TPoint At(const TSignalData& row, int output) const;

    TSignalData* data_ = nullptr;
    TBaseGraphicsView* view_ = nullptr;
};

// Creates the graphic of a row with the looks and axes of the view's own object group, on the
// "Indicators" layer ("TradingSystems" for a trading system's instance), and adds it to the
// target group, which owns it from then on.
TGrSignal* AddSignalGraphic(Tgroup& target, TGraphicsView& view, TSignalData& data);

} // namespace korvane

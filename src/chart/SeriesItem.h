#pragma once
#include "chart/ObjectGroup.h"

#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TData;
class Tcandle;
class TTSGrSymbol;

// Chart types a price view shows (ChartGraphType).
enum class TChartGraphType {
    FilledCandles = 0,
    Bars = 1,
    BarsWithoutTicks = 2,
    CloseLine = 3,
    Ticks = 4,
    HollowCandles = 5,
    PointAndFigure = 6,
    HeikinAshi = 7,
    Renko = 8,
    Kagi = 9,
};

// The price view that owns a series of bar items, as the items see it: its chart type and
// the group that keeps the bars' comments. Implemented by the candle views.
class ISeriesView {
public:
    virtual ~ISeriesView() = default;
    virtual TChartGraphType ChartType() const = 0;
    virtual Tgroup* CommentGroup() = 0;
};

// Base of the objects that draw one item of a price series (a bar, a point-and-figure column).
// The data item and the view are borrowed; the paint group, the group of the view's visible
// window that holds the item, lends it the series colours and width. A trading system may
// colour the whole bar with its own colour. Main thread.
class TcAncestor : public TBg {
public:
    explicit TcAncestor(const TChartObjectContext& context);
    ~TcAncestor() override;

    void SetData(TData* data) { data_ = data; }
    TData* Data() const { return data_; }
    void SetView(ISeriesView* view) { view_ = view; }
    ISeriesView* View() const { return view_; }
    void SetPaintGroup(Tgroup* group) { paintGroup_ = group; }
    Tgroup* PaintGroup() const { return paintGroup_; }

    // Kept in the view's comment group under the bar's key; none removes and frees it there.
    void SetComment(std::unique_ptr<TBg> comment) override;
    void SetOwnLook(bool own) override;
    bool GetOwnLook() const override;
    // The item's position on the time axis.
    std::optional<TDateTime> GetDataTime() const override;

    // The text the bar's comment is kept under; empty without a candle item.
    virtual std::string GetCommentKey() const { return {}; }
    // Shows the comment the view keeps for this bar (none: no comment) on the "Comments" layer
    // and the bar's axes; the view's comment group keeps owning it.
    void AttachStoredComment(TBg* comment);

    bool GetCandleTimeValue(TDateTime& time) const;
    bool GetCandleX(double& x) const;
    // The item's x and half its duration (half a minute for a duration of 0).
    bool GetSymbolSpan(double& x, double& half) const;

    // The trading-system symbols attached to the bar (owned), the list made on first use.
    std::vector<std::unique_ptr<TTSGrSymbol>>& GetSymbols();
    bool HasSymbols() const { return symbols_ != nullptr; }
    void ClearSymbols();
    // Each symbol in list order, with the bar's drawing property provider. The canvas keeps the
    // symbols' font and brush: the caller restores them once after all its bars.
    void PaintSymbols(TCanvas& canvas, const TPaintContext& context);

    bool OwnColorOn = false;    // a trading system colours this bar
    TColor OwnColor = 0x008000; // used for pen and fill while OwnColorOn

protected:
    const Tcandle* Candle() const;
    // The colour as painted: own colour, erase colour, then the layer's clarity blend.
    TColor PaintColor(TColor color, const TPaintContext& context) const;
    int X(double value) const;
    int Y(double price) const;
    // A pixel taken to values and back, as hit tests compare it.
    TPoint Snapped(TPoint p) const;

private:
    TData* data_ = nullptr;
    ISeriesView* view_ = nullptr;
    Tgroup* paintGroup_ = nullptr;
    std::unique_ptr<std::vector<std::unique_ptr<TTSGrSymbol>>> symbols_;
};

} // namespace korvane

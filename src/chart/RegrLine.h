#pragma once
#include "chart/PolyLine.h"

#include <algorithm>
#include <vector>

namespace korvane {

class Tcandle;
class TData;

// The linear regression line: a two-vertex line fitted by least squares (in pane pixels)
// through the bars of a range, on one price field of the candles or one output of an
// indicator instance. An invalid fit (fewer than two items, one column, an item of another
// kind, a failing channel width) is not painted and keeps its vertices. The base of the
// regression channels, which compute their half-width in ChannelWidth after each fit. Stored
// as "RegrLine". Main thread.
class TRegrLine : public TPolyLine {
public:
    TRegrLine(const TChartObjectContext& context, double time, double price);
    static std::unique_ptr<TRegrLine> CreateFromXML(const TChartObjectContext& context,
                                                    const pugi::xml_node& node);

    // The "RL" options; a line that follows an indicator output keeps following it.
    void ApplyDefaults() override;
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    // A line that is not drawn is not hit either.
    TBg* HitTest(TPoint p) override { return valid_ ? TPolyLine::HitTest(p) : nullptr; }
    TBg* HitTestRect(const TRect& rect, bool flag) override {
        return valid_ ? TPolyLine::HitTestRect(rect, flag) : nullptr;
    }
    // Only the range times move; the next range update places the line.
    void MoveByPixels(TFPoint from, TFPoint to) override;
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;

    // The items between the two indexes (both included, counted from the end for a line on an
    // indicator; rows without a value of the followed output are left out), then the fit and the
    // vertices. No source or an empty one keeps the result.
    void SetDataRange(int a, int b, const std::vector<TBg*>* source);
    void ComputeRegression();
    void UpdateVertices();
    void SaveRangeTimes();
    // The range the line is refitted to, from two item times in either order.
    void SetRangeTimes(double t0, double t1) {
        rangeTime0_ = std::min(t0, t1);
        rangeTime1_ = std::max(t0, t1);
    }
    std::pair<double, double> RangeTimes() const { return {rangeTime0_, rangeTime1_}; }
    bool Valid() const { return valid_; }
    double Slope() const { return slope_; }
    double Intercept() const { return intercept_; }
    const std::vector<TBg*>& Items() const { return items_; }

    // The candle's value for the line's price field (0 close, 1 open, 2 low, 3 high, 6 to 9 the
    // Heikin-Ashi close, open, low, high); other fields give 0.
    virtual double CandlePrice(const Tcandle& candle) const;
    int CandlePricePixel(const Tcandle& candle) const;
    // An item's value: its candle's price field, or the bound output of its indicator row
    // (none: the previous item's value).
    double ItemValue(const TBg& item, double previous) const;

    // The candle of a bar item or the row of an indicator item; none for other objects.
    static const TData* ItemData(const TBg& item);

    int RegressionKind = 0; // "kind"; 100 follows an indicator output
    std::string SignalName;  // "signame": the output followed
    std::string SignalInstanceId; // "sigtimeid": the indicator instance on the chart

protected:
    // The channels' half-width after a fit; may raise, which makes the fit invalid.
    virtual void ChannelWidth() {}
    void ReadRegrLineXML(const TChartObjectContext& context, const pugi::xml_node& node);
    // The default price field, unless the line follows an indicator output: the defaults must
    // not cut that binding.
    void ApplyDefaultPriceField(int field);

private:
    // False for an indicator row without a defined value of the followed output.
    bool HasValue(const TBg& item) const;
    // The item's pixel column and row; none for an item that cannot be fitted.
    std::optional<TFPoint> ItemPixel(const TBg& item) const;

    std::vector<TBg*> items_; // not owned, oldest first
    double rangeTime0_ = 0, rangeTime1_ = 0;
    double firstColumn_ = 0, lastColumn_ = 0;
    double intercept_ = 0, slope_ = 0;
    bool valid_ = false;
};

} // namespace korvane

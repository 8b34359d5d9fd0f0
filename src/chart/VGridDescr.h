#pragma once
#include "chart/GridDescriptor.h"

namespace korvane {

// The price axis of one chart pane: pixels run down from the top margin, the origin is the
// price at the bottom of the plot area, the grid step follows the size of the range, the data
// range is widened by extensions above and below, and scrolling runs from the top of the range
// down. Main thread; failures as in TGridDescriptor.
class TVGridDescr : public TGridDescriptor {
public:
    TVGridDescr();

    void Recalculate() override;
    void ApplyScrollPosition() override;
    int ValueToPixel(double price) const override;
    double ValueToPixelF(double price) const override;
    int ValueToAltSteps(double distance) const override;
    double PixelToValue(int pixel) const override;
    double PixelToValueF(double pixel) const override;
    // A length of 0 or less is 0; the bar keeps the origin unless it is in the lower half.
    void SetLength(int pixels) override;
    bool RangeDiffers(double newMin, double newMax) const override;
    void SetRange(double min, double max) override;
    void FitAll() override;
    void AssignFrom(const TGridDescriptor& source) override;
    void AssignTo(TGridDescriptor& target) const override;

    // The extremes of the visible data; freeze keeps a range already set (unless overridden).
    // Ignored until the chart has data.
    void SetDataRange(bool freeze, double min, double max);
    void SetTopExtension(double amount);
    void SetBottomExtension(double amount);
    // False only when the whole range lies strictly inside the view.
    bool RangeExceedsView() const;
    int PositionForOrigin() const;
    int ValueToSteps(double distance) const;
    // The whole range spans at most 10240 pixels at that scale.
    bool IsScaleSane(double scale) const;
    bool IsTimeScaleSane(double) const { return true; }
    void SetAltStep(double value) { altStep_ = value; }
    void SetPriceSteps(double value) { priceStep_ = initialPriceStep_ = value; }

    double AltStep() const { return altStep_; }
    double PriceStep() const { return priceStep_; }
    double DataMin() const { return dataMin_; }
    double DataMax() const { return dataMax_; }
    double TopFraction() const { return topFraction_; }
    double BottomFraction() const { return bottomFraction_; }
    double TopExtension() const { return topExtension_; }
    double BottomExtension() const { return bottomExtension_; }

    int FlagWord = 0;           // kept for the pane
    bool RangeOverride = false; // the pane rescales price from time: SetDataRange always stores

private:
    void WidenRange();
    double Fraction(double amount) const;

    double altStep_ = 0;
    double priceStep_ = 0, initialPriceStep_ = 0;
    double dataMax_ = 0, dataMin_ = 0;
    double topFraction_ = 1.0, bottomFraction_ = 1.0;
    double topExtension_ = 0, bottomExtension_ = 0;
};

} // namespace korvane

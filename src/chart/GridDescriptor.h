#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane {

class TGrScrollBar;

// Raised when a value cannot be turned into pixels (a zero or broken scale).
class EscaleException : public std::runtime_error {
public:
    EscaleException();
};

// One grid line with its label, filled by the chart window.
struct TGridLinesItem {
    int X = 0, Y = 0; // screen point
    int Pixel = 0;    // position on the axis
    double Position = 0, LabelValue = 0;
    int Reserved1 = 0, Reserved2 = 0;
    std::string Text;
};

// The range of the chart's scroll bars that the axes keep.
constexpr int AxisScrollMax = 32000;

// The axis model of a chart: maps axis values to pixels and back, keeps the visible part of a
// range, picks the grid spacing, and translates between the visible part and the position of
// a scroll bar (0..32000) that it drives but does not own. This class is the time axis shared
// by a chart window's panes (values: gap-free time positions in days, pixel 0 at the left);
// TVGridDescr is the price axis. Arithmetic failures fall back to safe values so that painting
// goes on; only value-to-pixel conversions raise (EscaleException). Main thread.
class TGridDescriptor {
public:
    TGridDescriptor();
    virtual ~TGridDescriptor();
    TGridDescriptor(const TGridDescriptor&) = delete;
    TGridDescriptor& operator=(const TGridDescriptor&) = delete;

    virtual void Recalculate();
    virtual void ApplyScrollPosition();
    virtual void ComputeFirstGridLine();
    virtual int ValueToPixel(double value) const;
    virtual double ValueToPixelF(double value) const;
    virtual int ValueToAltSteps(double distance) const;
    virtual double PixelToValue(int pixel) const;
    virtual double PixelToValueF(double pixel) const;
    virtual void SetLength(int pixels);
    virtual int PositionAfterResize() const;
    virtual bool RangeDiffers(double newMin, double newMax) const;
    virtual void SetRange(double min, double max);
    virtual void FitAll();
    virtual void AssignFrom(const TGridDescriptor& source);
    virtual void AssignTo(TGridDescriptor& target) const;

    void BindScrollBar(TGrScrollBar* bar) { bar_ = bar; }
    TGrScrollBar* ScrollBar() const { return bar_; }

    void SetAutoFit(bool on) { autoFit_ = on; }
    bool AutoFit() const { return autoFit_; }
    // Value units per pixel, then a relayout at the current length.
    void SetUnitsPerPixel(double value);
    // The visible range over another pixel length, for one print: the scale and the margins follow
    // the length, nothing scrolls. The caller keeps a copy (AssignTo) to put back.
    void StretchTo(int length);
    void SetGridStep(double step);
    void SetScrollUnit(double unit) { scrollUnit_ = unit; }
    void SetScaleFactor(int n);
    void ScrollToPosition(int position, bool syncBar);
    // The highest bar position (scanning down from 32000) at which the value is right of pixel 0.
    int PositionShowing(double value);
    void ScrollToEnd();
    void PushScrollParams(int position);
    // The value of the grid line at exactly that pixel.
    bool FindGridLine(int pixel, double& value) const;
    void ClearGridLines() { gridLines_.clear(); }
    std::vector<TGridLinesItem>& GridLines() { return gridLines_; }

    int ScaleFactor() const { return scaleFactor_; }
    int InitialScaleFactor() const { return initialScaleFactor_; }
    double TimeScale() const { return timeScale_; }
    double Origin() const { return origin_; }
    void SetOrigin(double origin) { origin_ = origin; }
    double RangeMin() const { return rangeMin_; }
    double RangeMax() const { return rangeMax_; }
    bool RangeSet() const { return rangeSet_; }
    double GridStep() const { return gridStep_; }
    double BaseGridStep() const { return baseGridStep_; }
    int PixelsPerGridStep() const { return pixelsPerGridStep_; }
    double FirstGridValue() const { return firstGridValue_; }
    double ScrollUnit() const { return scrollUnit_; }
    int SmallChange() const { return smallChange_; }
    int LargeChange() const { return largeChange_; }
    double ScrollStart() const { return scrollStart_; }
    double ScrollEnd() const { return scrollEnd_; }
    double Span() const { return span_; }
    int Length() const { return length_; }
    int TopMargin() const { return topMargin_; }
    int BottomMargin() const { return bottomMargin_; }
    int AnchorMode() const { return anchorMode_; }
    void SetExtraPixels(int pixels) { extraPixels_ = pixels; }
    double ExtraWidth() const { return extraWidth_; }

    // The scroll-bar position a copy made by AssignTo carries.
    int SavedScrollPosition() const { return savedScrollPosition_; }

    double arcScalerate = 1.0; // relates price and time units for arc tools; saved by the window
    bool HasData = false;      // the chart model has candles
    bool RightAlign = true;    // a range narrower than the view ends at the right edge
    int ZoomCounter = 0;       // kept for the chart window
    bool Autoscroll = true;    // option "Autoscroll": jump to the newest time after new data

protected:
    // A value in pixel units rounded to a pixel; EscaleException when it is not a number.
    static int RoundPixel(double pixels);
    // The bar's small change, or the axis' own without a bar.
    int BarSmallChange() const;
    int BarPosition() const;
    // Scale and span from the range (auto-fit) or the length; the extra width.
    void ComputeSpan();
    // Pixels per grid step at the current scale; 32000 when the scale is ~0 or fails.
    int PixelsPerStep(double step, bool& failed) const;
    void CopyInto(TGridDescriptor& target) const;

    int scaleFactor_ = 1, initialScaleFactor_ = 0;
    bool autoFit_ = false;
    int topMargin_ = 0, bottomMargin_ = 0;
    double gridStep_ = 0, baseGridStep_ = 0;
    TGrScrollBar* bar_ = nullptr;
    int savedScrollPosition_ = 0;
    int anchorMode_ = 0; // 0 anchored at the end of the range, 1 at its start
    bool rangeSet_ = false;
    double rangeMin_ = 0, rangeMax_ = 0;
    double origin_ = 0;
    double timeScale_ = 1.0;
    double firstGridValue_ = 0;
    int pixelsPerGridStep_ = 0;
    double scrollUnit_ = 0;
    int smallChange_ = 1, largeChange_ = 10;
    double scrollStart_ = 0, scrollEnd_ = 0;
    double span_ = 0;
    int extraPixels_ = 0;
    double extraWidth_ = 0;
    int length_ = 0;
    std::vector<TGridLinesItem> gridLines_;

private:
    void ComputeScale();
};

// Round half to even into an int; false for a value that is not finite or out of range.
bool TryRoundInt(double value, int& out);

} // namespace korvane

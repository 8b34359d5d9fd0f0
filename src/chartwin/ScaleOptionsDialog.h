#pragma once
#include <string>

namespace korvane {

class TGrFrame;
class TVGridDescr;

// The "Scale options" dialog of a pane's price scale: a fixed price range, or the chart's fixed
// 1:1 scale. The chart and tool dialogs implement it; the composition step binds it with
// BindSeam. Unbound, the price scale's "Scale seting" item is disabled. Modal; main thread.
class IScaleOptionsDialog {
public:
    virtual void ShowScaleOptions(TGrFrame& pane) = 0;

protected:
    ~IScaleOptionsDialog() = default;
};

// The pane shows prices from min to max: the range is kept as extensions below and above the
// pane's data over the visible time, so it follows the data; the old scale can be undone.
void ApplyPriceRange(TGrFrame& pane, double max, double min);

// Whether the axis may show prices from min to max. False, after a message box says why, when
// the bounds are one price, or when the axis' range would span more than 10240 steps of
// (max - min) / its height. Changes nothing. Main thread.
bool CheckScale(const TVGridDescr& axis, double max, double min);

// Bounds closer than 1e-10 are one price, and the text that refuses them.
bool BoundsAreOnePrice(double max, double min);
std::string MinMaxEqualsText();

} // namespace korvane

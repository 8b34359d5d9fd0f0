#pragma once
#include <vector>

namespace korvane {

class TData;

// The "Inspect" data window: the values of the bars and indicator rows under a chart's pointer.
// One window for the program, owned by the chart and tool dialogs, which implement this and are
// bound with BindSeam by the composition step. Unbound, the chart's "Inspect" item is disabled
// and the panes fill nothing. Main thread.
class IDataWindow {
public:
    virtual bool Shown() const = 0;
    // Sized for the rows it holds and shown; the chart type decides the candle rows.
    virtual void ShowInspect(int chartType) = 0;
    virtual void HideInspect() = 0;
    // Rows for these items (a candle, a point-and-figure column or a Renko brick first, then
    // indicator rows), prices with the chart's decimals. The items are read during the call only.
    virtual void ShowValues(const std::vector<const TData*>& items, int decimals, int chartType) = 0;
    // The window takes the height of its rows again.
    virtual void UpdateRowCount(int chartType) = 0;

protected:
    ~IDataWindow() = default;
};

} // namespace korvane

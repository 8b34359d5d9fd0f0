#pragma once

namespace korvane {

class TGrFrameSet;

// The chart properties dialogs, which live with the options dialogs. Until they are set the
// menu items that open them are shown disabled. Main thread.
class IChartLookDialogs {
public:
    virtual ~IChartLookDialogs() = default;
    // The chart properties of the body's window, opened on that page.
    virtual void ShowChartProperties(TGrFrameSet& body, int page) = 0;
};

IChartLookDialogs* ChartLookDialogs();
void SetChartLookDialogs(IChartLookDialogs* dialogs); // not owned; null unbinds

} // namespace korvane

#pragma once

namespace korvane {

class TGrFrameSet;

// The print preview form as chart bodies use it (the chart and tool dialogs implement it, the
// composition step binds it, read through Seam<IChartPrintForm>()). The form draws the body with
// TGrFrameSet::PrintToCanvas. Unbound, a body prints nothing. Main thread.
class IChartPrintForm {
public:
    virtual ~IChartPrintForm() = default;
    // Shows the preview of the body (not modal).
    virtual void ShowPreview(TGrFrameSet& body) = 0;
    // Prints the body on the current printer; the form reports a missing printer.
    virtual void Print(TGrFrameSet& body) = 0;
};

} // namespace korvane

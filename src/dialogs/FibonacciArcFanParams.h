#pragma once
#include "dialogs/FibonacciDialog.h"

namespace korvane {

class TFibFans;
class TFibonacciArc;
struct TArcFanDialogKind;

// "Fibonacci arc properties": the look, sixteen levels, full-arc, connector and percent-label
// flags of one Fibonacci arc, or in defaults mode the options "fibArc…"; OK in object mode sizes
// the arcs again. "Fibonacci fan properties": the same with the right extension instead of the
// full arc and with the alert, or the options "fibFan…" and "alertFibFan"; OK in object mode
// measures the rays again. Created, shown and freed by ShowFibonacciArcParams and
// ShowFibonacciFanParams; main thread.
class TFibonacciArcFanParams : public TFibonacciDialog {
    Q_OBJECT
public:
    TFibonacciArcFanParams(bool defaultsMode, TGrFrameSet* body, TFibonacciArc& arc, TtreePrList* options);
    TFibonacciArcFanParams(bool defaultsMode, TGrFrameSet* body, TFibFans& fan, TtreePrList* options);

    TlayoutCheckBox* FullArcCheckBox = nullptr;     // the arc's dialog only
    TlayoutCheckBox* ExtendRightCheckBox = nullptr; // the fan's dialog only
    TlayoutCheckBox* ShowConnectorCheckBox = nullptr;
    TlayoutCheckBox* ShowPercentCheckBox = nullptr;

protected:
    void ToolChanged() override;
    std::string ClassName() const override;
    void Localize() override;

private:
    // The flag boxes, bound to the tool's flags and levels, and the layout.
    void Build(TlayoutCheckBox*& firstBox, bool& firstFlag, bool& showConnector, bool& showPercent,
               TChecks& checked, TPercents& percents);

    const TArcFanDialogKind& kind_;
    TlayoutCheckBox* firstBox_ = nullptr;
    TFibonacciArc* arc_ = nullptr;
    TFibFans* fan_ = nullptr;
};

int ShowFibonacciArcParams(bool defaultsMode, TGrFrameSet* body, TFibonacciArc& arc, TtreePrList* options);
int ShowFibonacciFanParams(bool defaultsMode, TGrFrameSet* body, TFibFans& fan, TtreePrList* options);

} // namespace korvane

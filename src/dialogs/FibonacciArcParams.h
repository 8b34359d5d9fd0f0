#pragma once
#include "dialogs/FibonacciDialog.h"

namespace korvane {

class TFibonacciArc;

// "Fibonacci arc properties": the look, sixteen levels, full-arc, connector and percent-label
// flags of one Fibonacci arc, or in defaults mode the options "fibArc…". OK in object mode
// sizes the arcs again. Created, shown and freed by ShowFibonacciArcParams; main thread.
class TFibonacciArcParams : public TFibonacciDialog {
    Q_OBJECT
public:
    TFibonacciArcParams(bool defaultsMode, TGrFrameSet* body, TFibonacciArc& arc, TtreePrList* options);

    TlayoutCheckBox* FullArcCheckBox = nullptr;
    TlayoutCheckBox* ShowConnectorCheckBox = nullptr;
    TlayoutCheckBox* ShowPercentCheckBox = nullptr;

protected:
    void ToolChanged() override;
    std::string ClassName() const override { return "TFibonacciArc"; }
    void Localize() override;

private:
    TFibonacciArc& arc_;
};

int ShowFibonacciArcParams(bool defaultsMode, TGrFrameSet* body, TFibonacciArc& arc, TtreePrList* options);

} // namespace korvane

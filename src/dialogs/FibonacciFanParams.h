#pragma once
#include "dialogs/FibonacciDialog.h"

namespace korvane {

class TFibFans;

// "Fibonacci fan properties": the look, sixteen levels, right-extension, connector and
// percent-label flags and the alert of one Fibonacci fan, or in defaults mode the options
// "fibFan…" and "alertFibFan". OK in object mode measures the rays again. Created, shown and
// freed by ShowFibonacciFanParams; main thread.
class TFibonacciFanParams : public TFibonacciDialog {
    Q_OBJECT
public:
    TFibonacciFanParams(bool defaultsMode, TGrFrameSet* body, TFibFans& fan, TtreePrList* options);

    TlayoutCheckBox* ExtendRightCheckBox = nullptr;
    TlayoutCheckBox* ShowConnectorCheckBox = nullptr;
    TlayoutCheckBox* ShowPercentCheckBox = nullptr;

protected:
    void ToolChanged() override;
    std::string ClassName() const override { return "TFibFans"; }
    void Localize() override;

private:
    TFibFans& fan_;
};

int ShowFibonacciFanParams(bool defaultsMode, TGrFrameSet* body, TFibFans& fan, TtreePrList* options);

} // namespace korvane

#pragma once
#include "dialogs/FibonacciDialog.h"

namespace korvane {

class TBaseFibonachi;

// "Vertical fibonacci properties", "Horizontal fibonacci properties" and "Angled fibonacci
// properties": the look, sixteen levels and flags of one vertical (kind 0), horizontal (1) or
// angled (2) Fibonacci tool, or in defaults mode the options "fibVertical…", "fibHorizontal…"
// and "fibAngled…". Only the horizontal and angled tools have extension boxes and alerts; only
// the horizontal one chooses its label sides. Created, shown and freed by ShowFibonachiParams;
// main thread.
class TFibonachiParams : public TFibonacciDialog {
    Q_OBJECT
public:
    // The kind follows the tool's class.
    TFibonachiParams(bool defaultsMode, TGrFrameSet* body, TBaseFibonachi& tool, TtreePrList* options);

    int Kind() const { return kind_; }

    TlayoutCheckBox* ExtendLeftCheckBox = nullptr;
    TlayoutCheckBox* ExtendRightCheckBox = nullptr;
    TlayoutCheckBox* ShowConnectorCheckBox = nullptr;
    TlayoutCheckBox* ShowPercentCheckBox = nullptr;
    TlayoutCheckBox* ShowPriceCheckBox = nullptr;
    TlayoutCheckBox* ShowPercentRightCheckBox = nullptr;
    TlayoutCheckBox* ShowPriceRightCheckBox = nullptr;
    TlayoutCheckBox* ExtPercentCheckBox = nullptr; // never shown; carries the tool's flag

protected:
    void ReadLevels(TChecks& checked, TPercents& percents) const override;
    void WriteLevels(const TChecks& checked, const TPercents& percents) override;
    void ToolChanged() override;
    std::string ClassName() const override;
    void Localize() override;

private:
    int kind_;
    TBaseFibonachi& tool_;
};

// Shows the dialog for the tool (a scratch tool of the kind's class in defaults mode) and
// answers its modal result.
int ShowFibonachiParams(bool defaultsMode, TGrFrameSet* body, TBaseFibonachi& tool, TtreePrList* options);

} // namespace korvane

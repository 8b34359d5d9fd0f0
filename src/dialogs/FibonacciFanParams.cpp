/*
 * Edits one Fibonacci fan, or the "fibFan" and "alertFibFan" defaults, through the shared
 * Fibonacci dialog. The constructor binds three flag boxes to the fan's flags with one option key
 * each, points the level slots straight at the fan's level arrays, then lays the boxes out.
 */
#include "dialogs/FibonacciFanParams.h"

#include "chart/FibonacciArcFan.h"
#include "core/ui/SelfSizingControls.h"

namespace korvane {

TFibonacciFanParams::TFibonacciFanParams(bool defaultsMode, TGrFrameSet* body, TFibFans& fan, TtreePrList* options)
    : TFibonacciDialog("fmFibonacciFanParams", defaultsMode, body, fan, options, "fibFan", "alertFibFan"),
      fan_(fan) {
    ExtendRightCheckBox = NewFlagBox("ExtendRightCheckBox", fan.ExtendRight, {"fibFanExtendRight"});
    ShowConnectorCheckBox = NewFlagBox("ShowConnectorCheckBox", fan.ShowConnector, {"fibFanShowConnector"});
    ShowPercentCheckBox = NewFlagBox("ShowPercentCheckBox", fan.ShowPercent, {"fibFanShowPercent"});
    BindLevels(fan.Levels.Checked, fan.Levels.Percent);
    // Comes last because it places the boxes made above.
    BuildLayout({ExtendRightCheckBox, ShowConnectorCheckBox, ShowPercentCheckBox});
}

void TFibonacciFanParams::ToolChanged() {
    // OK has already written the look and levels; the ray lengths are measured again from them.
    fan_.ComputeLengths();
}

void TFibonacciFanParams::Localize() {
    TFibonacciDialog::Localize();
    // Runs after the base captions, so this title and message take their place.
    setWindowTitle(Term(40186, "Fibonacci fan properties"));
    notNumberMessage_ = Term("notNumberErrorMsg", "Wrong value entered");
    ExtendRightCheckBox->SetCaption(Term(40185, "Extend right"));
    ShowConnectorCheckBox->SetCaption(Term(40226, "Display underline trendline"));
    ShowPercentCheckBox->SetCaption(Term(40227, "Show percent labels"));
}

int ShowFibonacciFanParams(bool defaultsMode, TGrFrameSet* body, TFibFans& fan, TtreePrList* options) {
    TFibonacciFanParams dialog(defaultsMode, body, fan, options);
    dialog.LoadFromObject();
    return dialog.Execute();
}

} // namespace korvane

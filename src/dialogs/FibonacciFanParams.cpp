#include "dialogs/FibonacciFanParams.h"

#include "chart/FibonacciArcFan.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/OptionEdits.h"
#include "settings/TreePrList.h"

namespace korvane {

TFibonacciFanParams::TFibonacciFanParams(bool defaultsMode, TGrFrameSet* body, TFibFans& fan, TtreePrList* options)
    : TFibonacciDialog("fmFibonacciFanParams", defaultsMode, body, options, "fibFan", true), fan_(fan) {
    ExtendRightCheckBox = NewFlagBox("ExtendRightCheckBox");
    ShowConnectorCheckBox = NewFlagBox("ShowConnectorCheckBox");
    ShowPercentCheckBox = NewFlagBox("ShowPercentCheckBox");
    BuildLayout({ExtendRightCheckBox, ShowConnectorCheckBox, ShowPercentCheckBox});
}

void TFibonacciFanParams::LoadFromObject() {
    if (defaultsMode_) {
        LoadDefaultLookAndLevels();
        if (!options_)
            return;
        ExtendRightCheckBox->setChecked(options_->GetInt("fibFanExtendRight") != 0);
        ShowConnectorCheckBox->setChecked(options_->GetInt("fibFanShowConnector") != 0);
        ShowPercentCheckBox->setChecked(options_->GetInt("fibFanShowPercent") != 0);
        Alerts.Select(options_->GetInt("alertFibFan"));
        return;
    }
    LoadLook(fan_);
    LoadLevels(fan_.Levels.Checked, fan_.Levels.Percent);
    ExtendRightCheckBox->setChecked(fan_.ExtendRight);
    ShowConnectorCheckBox->setChecked(fan_.ShowConnector);
    ShowPercentCheckBox->setChecked(fan_.ShowPercent);
    Alerts.Select(fan_.AlertMode);
}

void TFibonacciFanParams::Localize() {
    TFibonacciDialog::Localize();
    setWindowTitle(Term(40186, "Fibonacci fan properties"));
    notNumberMessage_ = Term("notNumberErrorMsg", "Wrong value entered");
    ExtendRightCheckBox->SetCaption(Term(40185, "Extend right"));
    ShowConnectorCheckBox->SetCaption(Term(40226, "Display underline trendline"));
    ShowPercentCheckBox->SetCaption(Term(40227, "Show percent labels"));
}

void TFibonacciFanParams::ApplyToObject() {
    ApplyLook(fan_);
    ApplyLevels(fan_.Levels.Checked, fan_.Levels.Percent);
    fan_.ExtendRight = ExtendRightCheckBox->isChecked();
    fan_.ShowConnector = ShowConnectorCheckBox->isChecked();
    fan_.ShowPercent = ShowPercentCheckBox->isChecked();
    // The rays' lengths follow the new percents before the alert watches them.
    fan_.ComputeLengths();
    fan_.SetAlertMode(uint8_t(Alerts.Value()));
}

void TFibonacciFanParams::SaveDefaults() {
    SaveLookAndLevelDefaults();
    if (!options_)
        return;
    SetEditedInt(*options_, "fibFanExtendRight", ExtendRightCheckBox->isChecked() ? 1 : 0);
    SetEditedInt(*options_, "fibFanShowConnector", ShowConnectorCheckBox->isChecked() ? 1 : 0);
    SetEditedInt(*options_, "fibFanShowPercent", ShowPercentCheckBox->isChecked() ? 1 : 0);
    SetEditedInt(*options_, "alertFibFan", Alerts.Value());
}

TBg* TFibonacciFanParams::Object() const {
    return &fan_;
}

int ShowFibonacciFanParams(bool defaultsMode, TGrFrameSet* body, TFibFans& fan, TtreePrList* options) {
    TFibonacciFanParams dialog(defaultsMode, body, fan, options);
    dialog.LoadFromObject();
    return dialog.Execute();
}

} // namespace korvane

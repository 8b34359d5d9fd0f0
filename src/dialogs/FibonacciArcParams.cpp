#include "dialogs/FibonacciArcParams.h"

#include "chart/FibonacciArcFan.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/OptionEdits.h"
#include "settings/TreePrList.h"

namespace korvane {

TFibonacciArcParams::TFibonacciArcParams(bool defaultsMode, TGrFrameSet* body, TFibonacciArc& arc,
                                         TtreePrList* options)
    : TFibonacciDialog("fmFibonacciArcParams", defaultsMode, body, options, "fibArc", false), arc_(arc) {
    FullArcCheckBox = NewFlagBox("FullArcCheckBox");
    ShowConnectorCheckBox = NewFlagBox("ShowConnectorCheckBox");
    ShowPercentCheckBox = NewFlagBox("ShowPercentCheckBox");
    BuildLayout({FullArcCheckBox, ShowConnectorCheckBox, ShowPercentCheckBox});
}

void TFibonacciArcParams::LoadFromObject() {
    if (defaultsMode_) {
        LoadDefaultLookAndLevels();
        if (!options_)
            return;
        FullArcCheckBox->setChecked(options_->GetInt("fibArcFullArc") != 0);
        ShowConnectorCheckBox->setChecked(options_->GetInt("fibArcShowConnector") != 0);
        ShowPercentCheckBox->setChecked(options_->GetInt("fibArcShowPercent") != 0);
        return;
    }
    LoadLook(arc_);
    LoadLevels(arc_.Levels.Checked, arc_.Levels.Percent);
    FullArcCheckBox->setChecked(arc_.FullArc);
    ShowConnectorCheckBox->setChecked(arc_.ShowConnector);
    ShowPercentCheckBox->setChecked(arc_.ShowPercent);
}

void TFibonacciArcParams::Localize() {
    TFibonacciDialog::Localize();
    // No term carries this caption: it is English in every language.
    setWindowTitle(QStringLiteral("Fibonacci arc properties"));
    notNumberMessage_ = Term("notNumberErrorMsg", "Wrong value entered!");
    FullArcCheckBox->SetCaption(Term(40228, "Draw full arc"));
    ShowConnectorCheckBox->SetCaption(Term(40226, "Display underline trendline"));
    ShowPercentCheckBox->SetCaption(Term(40227, "Show percent labels"));
}

void TFibonacciArcParams::ApplyToObject() {
    ApplyLook(arc_);
    ApplyLevels(arc_.Levels.Checked, arc_.Levels.Percent);
    arc_.FullArc = FullArcCheckBox->isChecked();
    arc_.ShowConnector = ShowConnectorCheckBox->isChecked();
    arc_.ShowPercent = ShowPercentCheckBox->isChecked();
    arc_.ComputeRadii();
}

void TFibonacciArcParams::SaveDefaults() {
    SaveLookAndLevelDefaults();
    if (!options_)
        return;
    SetEditedInt(*options_, "fibArcFullArc", FullArcCheckBox->isChecked() ? 1 : 0);
    SetEditedInt(*options_, "fibArcShowConnector", ShowConnectorCheckBox->isChecked() ? 1 : 0);
    SetEditedInt(*options_, "fibArcShowPercent", ShowPercentCheckBox->isChecked() ? 1 : 0);
}

TBg* TFibonacciArcParams::Object() const {
    return &arc_;
}

int ShowFibonacciArcParams(bool defaultsMode, TGrFrameSet* body, TFibonacciArc& arc, TtreePrList* options) {
    TFibonacciArcParams dialog(defaultsMode, body, arc, options);
    dialog.LoadFromObject();
    return dialog.Execute();
}

} // namespace korvane

#include "dialogs/FibonachiParams.h"

#include "chart/AngledFibonachi.h"
#include "chart/FibonachiTools.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/OptionEdits.h"
#include "settings/Prop.h"
#include "settings/TreePrList.h"

namespace korvane {

namespace {

const char* const Prefixes[] = {"fibVertical", "fibHorizontal", "fibAngled"};
const char* const ClassNames[] = {"TVerticalFibonachi", "THorizontalFibonachi", "TAngledFibonachi"};

int KindOf(const TBaseFibonachi& tool) {
    if (dynamic_cast<const THorizontalFibonachi*>(&tool))
        return 1;
    if (dynamic_cast<const TVerticalFibonachi*>(&tool))
        return 0;
    return 2;
}

} // namespace

TFibonachiParams::TFibonachiParams(bool defaultsMode, TGrFrameSet* body, TBaseFibonachi& tool,
                                   TtreePrList* options)
    : TFibonacciDialog("fmFibonachiParams", defaultsMode, body, options, Prefixes[KindOf(tool)], KindOf(tool) != 0),
      kind_(KindOf(tool)), tool_(tool) {
    ExtendLeftCheckBox = NewFlagBox("ExtendLeftCheckBox");
    ExtendRightCheckBox = NewFlagBox("ExtendRightCheckBox");
    ShowConnectorCheckBox = NewFlagBox("ShowConnectorCheckBox");
    ShowPercentCheckBox = NewFlagBox("ShowPercentCheckBox");
    ShowPriceCheckBox = NewFlagBox("ShowPriceCheckBox");
    ShowPercentRightCheckBox = NewFlagBox("ShowPercentRightCheckBox");
    ShowPriceRightCheckBox = NewFlagBox("ShowPriceRightCheckBox");
    ExtPercentCheckBox = NewFlagBox("ExtPercentCheckBox");
    // The vertical tool has no extensions; only the horizontal one has price and right labels.
    std::vector<TlayoutCheckBox*> placed;
    if (kind_ != 0)
        placed = {ExtendLeftCheckBox, ExtendRightCheckBox};
    placed.push_back(ShowConnectorCheckBox);
    placed.push_back(ShowPercentCheckBox);
    if (kind_ == 1)
        for (TlayoutCheckBox* box : {ShowPriceCheckBox, ShowPercentRightCheckBox, ShowPriceRightCheckBox})
            placed.push_back(box);
    BuildLayout(placed);
}

void TFibonachiParams::LoadFromObject() {
    if (defaultsMode_) {
        LoadDefaultLookAndLevels();
        if (!options_)
            return;
        TtreePrList& o = *options_;
        const std::string p = prefix_;
        auto flag = [&](const std::string& key) {
            // The horizontal tool keeps its flags as booleans, the others some as integers.
            TtreePrList* node = o.FindByName(key);
            if (!node)
                return false;
            return dynamic_cast<TboolDef*>(node->Property()) ? o.GetBool(key) : o.GetInt(key) != 0;
        };
        ExtendRightCheckBox->setChecked(flag(p + "ExtRight"));
        ExtendLeftCheckBox->setChecked(flag(p + "ExtLeft"));
        ShowConnectorCheckBox->setChecked(flag(p + "ShowConnector"));
        ShowPercentCheckBox->setChecked(flag(p + "ShowPercent"));
        if (kind_ == 1) {
            ShowPriceCheckBox->setChecked(flag("fibHorizontalShowPrice"));
            ShowPercentRightCheckBox->setChecked(flag("fibHorizontalPercentRight"));
            ShowPercentCheckBox->setChecked(flag("fibHorizontalPercentLeft"));
            ShowPriceRightCheckBox->setChecked(flag("fibHorizontalPriceRight"));
            ShowPriceCheckBox->setChecked(flag("fibHorizontalPriceLeft"));
            ExtPercentCheckBox->setChecked(flag("fibHorizontalExtPercent"));
        }
        if (Alerts.Page)
            Alerts.Select(o.GetInt(kind_ == 1 ? "fibHorizontalAlerts" : "fibAngledAlerts"));
        return;
    }
    LoadLook(tool_);
    TChecks checked{};
    TPercents percents{};
    for (int n = 0; n < SlotCount; ++n) {
        checked[size_t(n)] = tool_.IsLevelChecked(n);
        percents[size_t(n)] = tool_.GetLevelValue(n);
    }
    LoadLevels(checked, percents);
    ExtendRightCheckBox->setChecked(tool_.ExtendRight);
    ExtendLeftCheckBox->setChecked(tool_.ExtendLeft);
    ShowConnectorCheckBox->setChecked(tool_.ShowConnector);
    ShowPercentCheckBox->setChecked(tool_.PercentLeft);
    ShowPriceCheckBox->setChecked(tool_.PriceLeft);
    ShowPercentRightCheckBox->setChecked(tool_.PercentRight);
    ShowPriceRightCheckBox->setChecked(tool_.PriceRight);
    ExtPercentCheckBox->setChecked(tool_.ExtPercent);
    if (Alerts.Page)
        Alerts.Select(tool_.AlertMode);
}

void TFibonachiParams::Localize() {
    TFibonacciDialog::Localize();
    notNumberMessage_ = Term("notNumberErrorMsg", "Wrong value entered");
    static const int captionTerms[] = {40163, 40164, 40165};
    static const char* const captions[] = {"Vertical fibonacci properties", "Horizontal fibonacci properties",
                                           "Angled fibonacci properties"};
    setWindowTitle(Term(captionTerms[kind_], captions[kind_]));
    ExtendLeftCheckBox->SetCaption(Term(40174, "Extend Left"));
    ExtendRightCheckBox->SetCaption(Term(40173, "Extend Right"));
    ShowConnectorCheckBox->SetCaption(Term(40175, "Display Underlying Trendline"));
    // The vertical and angled tools label one side only, with a text of their own.
    ShowPercentCheckBox->SetCaption(kind_ == 1 ? Term(40370, "Show Percent Labels (Left)")
                                               : QStringLiteral("Show Percent Labels"));
    ShowPriceCheckBox->SetCaption(Term(40372, "Show Price Labels (Left)"));
    ShowPercentRightCheckBox->SetCaption(Term(40371, "Show Percent Labels (Right)"));
    ShowPriceRightCheckBox->SetCaption(Term(40373, "Show Price Labels (Right)"));
    ExtPercentCheckBox->SetCaption(QStringLiteral("Outer percent labels"));
}

void TFibonachiParams::ApplyToObject() {
    ApplyLook(tool_);
    TChecks checked{};
    TPercents percents{};
    for (int n = 0; n < SlotCount; ++n)
        percents[size_t(n)] = tool_.GetLevelValue(n);
    ApplyLevels(checked, percents);
    for (int n = 0; n < SlotCount; ++n) {
        tool_.SetLevelChecked(n, checked[size_t(n)]);
        tool_.SetLevelValue(n, percents[size_t(n)]);
    }
    tool_.ExtendRight = ExtendRightCheckBox->isChecked();
    tool_.ExtendLeft = ExtendLeftCheckBox->isChecked();
    tool_.ShowConnector = ShowConnectorCheckBox->isChecked();
    tool_.ShowPercent = true;
    tool_.ShowPrice = true;
    tool_.PercentRight = ShowPercentRightCheckBox->isChecked();
    tool_.PriceRight = ShowPriceRightCheckBox->isChecked();
    tool_.PercentLeft = ShowPercentCheckBox->isChecked();
    tool_.PriceLeft = ShowPriceCheckBox->isChecked();
    tool_.ExtPercent = ExtPercentCheckBox->isChecked();
    // The level lines follow the new percents before the alert watches their prices.
    tool_.UpdateLevels();
    if (Alerts.Page)
        tool_.SetAlertMode(uint8_t(Alerts.Value()));
}

void TFibonachiParams::SaveDefaults() {
    SaveLookAndLevelDefaults();
    if (!options_)
        return;
    TtreePrList& o = *options_;
    const std::string p = prefix_;
    // Each key as the options declare it: a flag as an integer or a boolean.
    auto flag = [&](const std::string& key, const TlayoutCheckBox* box) {
        SetEditedInt(o, key.c_str(), box->isChecked() ? 1 : 0);
        SetEditedBool(o, key.c_str(), box->isChecked());
    };
    flag(p + "ExtRight", ExtendRightCheckBox);
    flag(p + "ExtLeft", ExtendLeftCheckBox);
    flag(p + "ShowConnector", ShowConnectorCheckBox);
    flag(p + "ShowPercent", ShowPercentCheckBox);
    if (kind_ == 1) {
        flag("fibHorizontalShowPrice", ShowPriceCheckBox);
        flag("fibHorizontalPercentRight", ShowPercentRightCheckBox);
        flag("fibHorizontalPercentLeft", ShowPercentCheckBox);
        flag("fibHorizontalPriceRight", ShowPriceRightCheckBox);
        flag("fibHorizontalPriceLeft", ShowPriceCheckBox);
        flag("fibHorizontalExtPercent", ExtPercentCheckBox);
        SetEditedInt(o, "fibHorizontalAlerts", Alerts.Value());
    } else if (kind_ == 2) {
        SetEditedInt(o, "fibAngledAlerts", Alerts.Value());
    }
}

std::string TFibonachiParams::ClassName() const {
    return ClassNames[kind_];
}

TBg* TFibonachiParams::Object() const {
    return &tool_;
}

int ShowFibonachiParams(bool defaultsMode, TGrFrameSet* body, TBaseFibonachi& tool, TtreePrList* options) {
    TFibonachiParams dialog(defaultsMode, body, tool, options);
    dialog.LoadFromObject();
    return dialog.Execute();
}

} // namespace korvane

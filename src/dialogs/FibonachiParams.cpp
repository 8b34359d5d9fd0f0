/*
 * One dialog serves the vertical, horizontal and angled Fibonacci tools. Its kind (0, 1, 2) picks
 * the option prefix, alert key, class name, title and which flag boxes are placed. All eight flag
 * boxes are bound to the tool's flags, but only the horizontal kind gives the label-side boxes
 * keys. Levels pass through the tool's per-slot accessors, and after OK both label kinds are
 * forced on and the levels are rebuilt.
 */
#include "dialogs/FibonachiParams.h"

#include "chart/AngledFibonachi.h"
#include "chart/FibonachiTools.h"
#include "core/ui/SelfSizingControls.h"

namespace korvane {

namespace {

// These three tables are indexed by the kind FibonacciKindOf answers, so their order must stay
// vertical, horizontal, angled.
const char* const Prefixes[] = {"fibVertical", "fibHorizontal", "fibAngled"};
const char* const ClassNames[] = {"TVerticalFibonachi", "THorizontalFibonachi", "TAngledFibonachi"};
const char* const AlertKeys[] = {"", "fibHorizontalAlerts", "fibAngledAlerts"};

// Horizontal is tested before vertical, and any other TBaseFibonachi counts as angled, kind 2.
int FibonacciKindOf(const TBaseFibonachi& tool) {
    if (dynamic_cast<const THorizontalFibonachi*>(&tool))
        return 1;
    if (dynamic_cast<const TVerticalFibonachi*>(&tool))
        return 0;
    return 2;
}

} // namespace

TFibonachiParams::TFibonachiParams(bool defaultsMode, TGrFrameSet* body, TBaseFibonachi& tool,
                                   TtreePrList* options)
    : TFibonacciDialog("fmFibonachiParams", defaultsMode, body, tool, options,
                       Prefixes[FibonacciKindOf(tool)], AlertKeys[FibonacciKindOf(tool)]),
      kind_(FibonacciKindOf(tool)), tool_(tool) {
    const std::string p = Prefixes[kind_];
    const bool horizontal = kind_ == 1;
    // The horizontal tool's left labels show their own keys and are saved into both.
    auto keys = [&](const char* key, const char* leftKey) {
        // For "ShowPercent" on the horizontal kind this gives {"fibHorizontalShowPercent",
        // "fibHorizontalPercentLeft"}, and the box loads from the last key. Other kinds get only
        // the prefixed key, e.g. "fibAngledShowPercent".
        std::vector<std::string> k{p + key};
        if (horizontal && leftKey)
            k.push_back(leftKey);
        return k;
    };
    // Non-horizontal kinds get no key, so the defaults leave these flags alone.
    auto horizontalKey = [&](const char* key) {
        return horizontal ? std::vector<std::string>{key} : std::vector<std::string>{};
    };
    // The extension boxes are bound for every kind, even the vertical one that never places them,
    // so those flags still pass through OK unchanged.
    ExtendLeftCheckBox = NewFlagBox("ExtendLeftCheckBox", tool.ExtendLeft, keys("ExtLeft", nullptr));
    ExtendRightCheckBox = NewFlagBox("ExtendRightCheckBox", tool.ExtendRight, keys("ExtRight", nullptr));
    ShowConnectorCheckBox =
        NewFlagBox("ShowConnectorCheckBox", tool.ShowConnector, keys("ShowConnector", nullptr));
    ShowPercentCheckBox =
        NewFlagBox("ShowPercentCheckBox", tool.PercentLeft, keys("ShowPercent", "fibHorizontalPercentLeft"));
    // On the horizontal kind this box loads from "fibHorizontalPriceLeft" and saves into it and
    // into "fibHorizontalShowPrice".
    ShowPriceCheckBox =
        NewFlagBox("ShowPriceCheckBox", tool.PriceLeft,
                   horizontal ? std::vector<std::string>{"fibHorizontalShowPrice", "fibHorizontalPriceLeft"}
                              : std::vector<std::string>{});
    ShowPercentRightCheckBox =
        NewFlagBox("ShowPercentRightCheckBox", tool.PercentRight, horizontalKey("fibHorizontalPercentRight"));
    ShowPriceRightCheckBox =
        NewFlagBox("ShowPriceRightCheckBox", tool.PriceRight, horizontalKey("fibHorizontalPriceRight"));
    ExtPercentCheckBox =
        NewFlagBox("ExtPercentCheckBox", tool.ExtPercent, horizontalKey("fibHorizontalExtPercent"));
    // The vertical tool has no extensions; only the horizontal one has price and right labels.
    std::vector<TlayoutCheckBox*> placed;
    // Placement by kind: vertical gets connector and percent; angled puts the two extensions
    // first; horizontal adds the price and right-side boxes, seven in all.
    if (kind_ != 0)
        placed = {ExtendLeftCheckBox, ExtendRightCheckBox};
    placed.push_back(ShowConnectorCheckBox);
    placed.push_back(ShowPercentCheckBox);
    if (horizontal)
        for (TlayoutCheckBox* box : {ShowPriceCheckBox, ShowPercentRightCheckBox, ShowPriceRightCheckBox})
            placed.push_back(box);
    BuildLayout(placed);
}

// The slots are read from the tool itself; BindLevels is never called here, so the base relies on
// these overrides.
void TFibonachiParams::ReadLevels(TChecks& checked, TPercents& percents) const {
    for (int n = 0; n < SlotCount; ++n) {
        checked[size_t(n)] = tool_.IsLevelChecked(n);
        percents[size_t(n)] = tool_.GetLevelValue(n);
    }
}

void TFibonachiParams::WriteLevels(const TChecks& checked, const TPercents& percents) {
    for (int n = 0; n < SlotCount; ++n) {
        tool_.SetLevelChecked(n, checked[size_t(n)]);
        tool_.SetLevelValue(n, percents[size_t(n)]);
    }
}

void TFibonachiParams::ToolChanged() {
    // Both kinds of label stay on; the boxes choose their sides.
    tool_.ShowPercent = true;
    tool_.ShowPrice = true;
    // Runs after both label flags are forced on, so the rebuilt levels see them set.
    tool_.UpdateLevels();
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

std::string TFibonachiParams::ClassName() const {
    // "Set as default" reports this name, chosen by kind like the prefix.
    return ClassNames[kind_];
}

int ShowFibonachiParams(bool defaultsMode, TGrFrameSet* body, TBaseFibonachi& tool, TtreePrList* options) {
    // The dialog lives only for this call, and the controls must be filled before Execute runs the
    // modal loop.
    TFibonachiParams dialog(defaultsMode, body, tool, options);
    dialog.LoadFromObject();
    return dialog.Execute();
}

} // namespace korvane

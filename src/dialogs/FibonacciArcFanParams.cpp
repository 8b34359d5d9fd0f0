/*
 * A single dialog class serves both the Fibonacci arc and the Fibonacci fan. A TArcFanDialogKind
 * table holds what differs between them: object and class names, option key prefix, alert key,
 * title, error text and the first flag. Each constructor hands its kind to TFibonacciDialog, then
 * Build creates three flag boxes bound to that tool's fields and option keys, binds the level
 * arrays and builds the layout. Only one of arc_ and fan_ is set per dialog, and ToolChanged uses
 * that to choose the recalculation. Localize adds the kind's title and captions on top of the base
 * captions.
 */
#include "dialogs/FibonacciArcFanParams.h"

#include "chart/FibonacciArcFan.h"
#include "core/ui/SelfSizingControls.h"

#include <string>

namespace korvane {

// What the arc's and the fan's dialogs do not share.
struct TArcFanDialogKind {
    const char* Name;
    const char* ClassName;
    const char* KeyPrefix;
    const char* AlertKey; // empty: no "Alerts" page
    int TitleTerm;        // 0: the title is English in every language
    const char* Title;
    const char* NotNumber;
    const char* FirstFlag; // the flag before the connector's: its box and its option key
    int FirstFlagTerm;
    const char* FirstFlagCaption;
};

namespace {

// The arc has an empty alert key, so the base adds no Alerts page and SaveDefaults writes no alert
// value. Its title term is 0, so the title stays English.
const TArcFanDialogKind ArcKind{
    .Name = "fmFibonacciArcParams",
    .ClassName = "TFibonacciArc",
    .KeyPrefix = "fibArc",
    .AlertKey = "",
    .TitleTerm = 0,
    .Title = "Fibonacci arc properties",
    .NotNumber = "Wrong value entered!",
    .FirstFlag = "FullArc",
    .FirstFlagTerm = 40228,
    .FirstFlagCaption = "Draw full arc",
};
const TArcFanDialogKind FanKind{
    .Name = "fmFibonacciFanParams",
    .ClassName = "TFibFans",
    .KeyPrefix = "fibFan",
    .AlertKey = "alertFibFan",
    .TitleTerm = 40186,
    .Title = "Fibonacci fan properties",
    .NotNumber = "Wrong value entered",
    .FirstFlag = "ExtendRight",
    .FirstFlagTerm = 40185,
    .FirstFlagCaption = "Extend right",
};

// Each flag maps to one option key, made of prefix plus flag. For example, "fibArc" with "FullArc"
// gives "fibArcFullArc", and the fan's connector gives "fibFanShowConnector".
std::vector<std::string> Keys(const TArcFanDialogKind& kind, const char* flag) {
    return {std::string(kind.KeyPrefix) + flag};
}

} // namespace

// The base receives ArcKind's fields directly because kind_ is initialised only after the base
// constructor has run. kind_ refers to a namespace-scope object, so it outlives the dialog.
TFibonacciArcFanParams::TFibonacciArcFanParams(bool defaultsMode, TGrFrameSet* body, TFibonacciArc& arc,
                                               TtreePrList* options)
    : TFibonacciDialog(ArcKind.Name, defaultsMode, body, arc, options, ArcKind.KeyPrefix, ArcKind.AlertKey),
      kind_(ArcKind), arc_(&arc) {
    // Build runs in the constructor body because NewFlagBox needs the Calc page that the base
    // constructor made.
    Build(FullArcCheckBox, arc.FullArc, arc.ShowConnector, arc.ShowPercent, arc.Levels.Checked,
          arc.Levels.Percent);
}

TFibonacciArcFanParams::TFibonacciArcFanParams(bool defaultsMode, TGrFrameSet* body, TFibFans& fan,
                                               TtreePrList* options)
    : TFibonacciDialog(FanKind.Name, defaultsMode, body, fan, options, FanKind.KeyPrefix, FanKind.AlertKey),
      kind_(FanKind), fan_(&fan) {
    Build(ExtendRightCheckBox, fan.ExtendRight, fan.ShowConnector, fan.ShowPercent, fan.Levels.Checked,
          fan.Levels.Percent);
}

void TFibonacciArcFanParams::Build(TlayoutCheckBox*& firstBox, bool& firstFlag, bool& showConnector,
                                   bool& showPercent, TChecks& checked, TPercents& percents) {
    // The box is named after the flag, e.g. "FullArcCheckBox". firstBox_ keeps it for Localize,
    // since only one of the two public first-flag pointers is set and the other stays null.
    firstBox_ = firstBox = NewFlagBox((std::string(kind_.FirstFlag) + "CheckBox").c_str(), firstFlag,
                                      Keys(kind_, kind_.FirstFlag));
    ShowConnectorCheckBox = NewFlagBox("ShowConnectorCheckBox", showConnector, Keys(kind_, "ShowConnector"));
    ShowPercentCheckBox = NewFlagBox("ShowPercentCheckBox", showPercent, Keys(kind_, "ShowPercent"));
    BindLevels(checked, percents);
    // BuildLayout calls Localize while this object is still being constructed, and the call
    // reaches this class's override. firstBox_ must therefore already be set at this point.
    BuildLayout({firstBox, ShowConnectorCheckBox, ShowPercentCheckBox});
}

// A null arc_ means this is the fan's dialog. The base calls this after OK has written the new
// fields, so the recalculation uses them.
void TFibonacciArcFanParams::ToolChanged() {
    if (arc_)
        arc_->ComputeRadii();
    else
        fan_->ComputeLengths();
}

std::string TFibonacciArcFanParams::ClassName() const {
    return kind_.ClassName;
}

void TFibonacciArcFanParams::Localize() {
    TFibonacciDialog::Localize();
    // A title term of 0 gives the fixed English title instead of a dictionary lookup.
    setWindowTitle(kind_.TitleTerm ? Term(kind_.TitleTerm, kind_.Title) : QString::fromLatin1(kind_.Title));
    notNumberMessage_ = Term("notNumberErrorMsg", kind_.NotNumber);
    firstBox_->SetCaption(Term(kind_.FirstFlagTerm, kind_.FirstFlagCaption));
    ShowConnectorCheckBox->SetCaption(Term(40226, "Display underline trendline"));
    ShowPercentCheckBox->SetCaption(Term(40227, "Show percent labels"));
}

// The dialog lives on the stack: it is built, loaded and shown modally, and its result is
// returned.
int ShowFibonacciArcParams(bool defaultsMode, TGrFrameSet* body, TFibonacciArc& arc, TtreePrList* options) {
    TFibonacciArcFanParams dialog(defaultsMode, body, arc, options);
    dialog.LoadFromObject();
    return dialog.Execute();
}

int ShowFibonacciFanParams(bool defaultsMode, TGrFrameSet* body, TFibFans& fan, TtreePrList* options) {
    TFibonacciArcFanParams dialog(defaultsMode, body, fan, options);
    dialog.LoadFromObject();
    return dialog.Execute();
}

} // namespace korvane

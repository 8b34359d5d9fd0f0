/*
 * The Fibonacci arc dialog, built on TFibonacciDialog. It passes the arc's object name and the
 * "fibArc" prefix with an empty alert key, so there is no Alerts page. It binds three flag boxes,
 * each to one arc field and one option key, plus the arc's level arrays, then builds the layout.
 * After OK writes the arc, ToolChanged recomputes the radii.
 */
#include "dialogs/FibonacciArcParams.h"

#include "chart/FibonacciArcFan.h"
#include "core/ui/SelfSizingControls.h"

namespace korvane {

TFibonacciArcParams::TFibonacciArcParams(bool defaultsMode, TGrFrameSet* body, TFibonacciArc& arc,
                                         TtreePrList* options)
    : TFibonacciDialog("fmFibonacciArcParams", defaultsMode, body, arc, options, "fibArc", ""), arc_(arc) {
    FullArcCheckBox = NewFlagBox("FullArcCheckBox", arc.FullArc, {"fibArcFullArc"});
    ShowConnectorCheckBox = NewFlagBox("ShowConnectorCheckBox", arc.ShowConnector, {"fibArcShowConnector"});
    ShowPercentCheckBox = NewFlagBox("ShowPercentCheckBox", arc.ShowPercent, {"fibArcShowPercent"});
    BindLevels(arc.Levels.Checked, arc.Levels.Percent);
    // BuildLayout calls this class's Localize during construction, so all three boxes must exist
    // before this line.
    BuildLayout({FullArcCheckBox, ShowConnectorCheckBox, ShowPercentCheckBox});
}

void TFibonacciArcParams::ToolChanged() {
    arc_.ComputeRadii();
}

void TFibonacciArcParams::Localize() {
    TFibonacciDialog::Localize();
    // No term carries this caption: it is English in every language.
    setWindowTitle(QStringLiteral("Fibonacci arc properties"));
    // The error text is used when a checked level's text is not a number.
    notNumberMessage_ = Term("notNumberErrorMsg", "Wrong value entered!");
    FullArcCheckBox->SetCaption(Term(40228, "Draw full arc"));
    ShowConnectorCheckBox->SetCaption(Term(40226, "Display underline trendline"));
    ShowPercentCheckBox->SetCaption(Term(40227, "Show percent labels"));
}

int ShowFibonacciArcParams(bool defaultsMode, TGrFrameSet* body, TFibonacciArc& arc, TtreePrList* options) {
    TFibonacciArcParams dialog(defaultsMode, body, arc, options);
    dialog.LoadFromObject();
    return dialog.Execute();
}

} // namespace korvane

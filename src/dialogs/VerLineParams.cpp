/*
 * The vertical line dialog on the shared line-tool base: one date row labelled "Date", no value
 * row, and a single panel, because the constructor hides the alert tab and the tab bar. Object
 * mode edits the line's look and its Time; defaults mode reads and writes the "OrtLineWidth",
 * "OrtLineColor" and "OrtLinePS" options. LoadFromObject must run before Execute, as
 * ShowVerLineParams does.
 */
#include "dialogs/VerLineParams.h"

#include "chart/OrtLine.h"
#include "core/ui/ColorButton.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/OptionEdits.h"
#include "gridbase/GridFonts.h"
#include "settings/TreePrList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

namespace korvane {

namespace {

// Turns off the begin value row and relabels the begin date row, using term 40222 with "Date" as
// its fallback text.
TLineToolRows VerLineRows() {
    TLineToolRows rows;
    rows.BeginValue = false;
    rows.BeginDateTerm = 40222;
    rows.BeginDateText = "Date";
    return rows;
}

} // namespace

TVerLineParams::TVerLineParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options)
    : TLineToolParams(defaultsMode, body, options, "VerLineParams", VerLineRows()) {
    // One panel: the drawing page without its tab, and no alert page.
    ParamsPgControl->setTabVisible(1, false);
    ParamsPgControl->tabBar()->hide();
}

void TVerLineParams::LoadFromObject(TOrtLine* line) {
    SetObject(line);
    if (!line)
        return;
    if (DefaultsMode() && Options()) {
        TtreePrList& o = *Options();
        // The alert is always passed as 0, since this dialog shows no alert page.
        ShowLook(o.GetInt("OrtLineWidth"), o.GetColor("OrtLineColor"), o.GetInt("OrtLinePS"), 0);
        return;
    }
    ShowLook(line->LineWidth, line->GetColor(), int(line->PenStyle), 0);
    if (!DefaultsMode())
        ShowVertex(nullptr, BeginDateEdit, 0, line->Time);
}

void TVerLineParams::LocalizeOwn() {
    setWindowTitle(Term(40221, "Vertical line properties"));
}

void TVerLineParams::WriteObject() {
    auto& line = static_cast<TOrtLine&>(*Object());
    WriteLook(line);
    // Only Time is written; the orientation of the line stays as it was.
    line.Time = TypedX(BeginDateEdit);
}

void TVerLineParams::WriteDefaults(TtreePrList& root) {
    SetEditedColor(root, "OrtLineColor", FromQColor(ColorBox->Color()));
    // The width list starts at 1, so combo index 0 means width 1; index 2, for example, stores
    // width 3.
    SetEditedInt(root, "OrtLineWidth", WidthsComboBoxEx->currentIndex() + 1);
    // With no pen style selected (index -1), the stored style option is left as it was.
    if (PSComboBoxEx->currentIndex() >= 0)
        SetEditedInt(root, "OrtLinePS", PSComboBoxEx->currentIndex());
}

void TVerLineParams::showEvent(QShowEvent* event) {
    TLineToolParams::showEvent(event);
    // Focus moves to OK after the base class has shown the dialog, so pressing Enter accepts it.
    Buttons.OK->setFocus();
}

int ShowVerLineParams(bool defaultsMode, TGrFrameSet* body, TOrtLine* line, TtreePrList* options) {
    TVerLineParams dialog(defaultsMode, body, options);
    dialog.LoadFromObject(line);
    return dialog.Execute();
}

} // namespace korvane

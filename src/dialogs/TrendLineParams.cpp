/*
 * The trend line dialog, built on the shared line-tool base. It turns on the end vertex row and
 * both extend boxes, fills the controls either from the line or from option keys, and writes them
 * back through the base's WriteObject and WriteDefaults hooks. LoadFromObject must run before
 * Execute, which is the order ShowTrendLineParams uses.
 */
#include "dialogs/TrendLineParams.h"

#include "chart/PolyLine.h"
#include "core/ui/ColorButton.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/OptionEdits.h"
#include "gridbase/GridFonts.h"
#include "settings/TreePrList.h"

#include <QComboBox>
#include <QLineEdit>

namespace korvane {

namespace {

// Rows added to the base defaults: the end vertex and the extend boxes for both ends.
TLineToolRows TrendLineRows() {
    TLineToolRows rows;
    rows.End = true;
    rows.ExtendBegin = rows.ExtendEnd = true;
    return rows;
}

} // namespace

TTrendLineParams::TTrendLineParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options)
    : TLineToolParams(defaultsMode, body, options, "TrendLineParams", TrendLineRows()) {}

void TTrendLineParams::LoadFromObject(TPolyLine* line) {
    SetObject(line);
    if (!line)
        return;
    // With options available, defaults mode reads the look, the alert and the ray flags from
    // option keys and ignores the scratch line's own values.
    if (DefaultsMode() && Options()) {
        TtreePrList& o = *Options();
        ShowDefaultLook(o, "TrendLine", o.GetInt("alertTrendLine"));
        ExtendBeginCheckBox->setChecked(o.GetBool("TrendLineExtendBegin"));
        ExtendEndCheckBox->setChecked(o.GetBool("TrendLineExtendEnd"));
        return;
    }
    // Defaults mode without options also lands here: it shows the scratch line's look with alert 0
    // and returns before filling the vertex rows.
    ShowLook(line->LineWidth, line->GetColor(), int(line->PenStyle), DefaultsMode() ? 0 : line->AlertMode);
    ExtendBeginCheckBox->setChecked(line->Ray0);
    ExtendEndCheckBox->setChecked(line->Ray1);
    if (DefaultsMode())
        return;
    // Vertex 0 is the begin point and vertex 1 the end; y fills the value edit and x the date
    // edit.
    ShowVertex(BeginValueEdit, BeginDateEdit, line->Vertices[0].y, line->Vertices[0].x);
    ShowVertex(EndValueEdit, EndDateEdit, line->Vertices[1].y, line->Vertices[1].x);
}

void TTrendLineParams::LocalizeOwn() {
    setWindowTitle(Term(40218, "Trendline properties"));
}

void TTrendLineParams::WriteObject() {
    // Relies on SetObject in LoadFromObject having stored a TPolyLine.
    auto& line = static_cast<TPolyLine&>(*Object());
    WriteLook(line);
    line.Vertices[0].y = TypedPrice(BeginValueEdit);
    line.Vertices[0].x = TypedX(BeginDateEdit);
    line.Vertices[1].y = TypedPrice(EndValueEdit);
    line.Vertices[1].x = TypedX(EndDateEdit);
    line.Ray0 = ExtendBeginCheckBox->isChecked();
    line.Ray1 = ExtendEndCheckBox->isChecked();
    // The alert value is narrowed to 8 bits before it is stored.
    line.SetAlertMode(uint8_t(AlertValue()));
}

void TTrendLineParams::WriteDefaults(TtreePrList& root) {
    // Written under the same keys that LoadFromObject reads in defaults mode, so the next defaults
    // dialog opens on the values just saved.
    WriteDefaultLook(root, "TrendLine");
    SetEditedBool(root, "TrendLineExtendBegin", ExtendBeginCheckBox->isChecked());
    SetEditedBool(root, "TrendLineExtendEnd", ExtendEndCheckBox->isChecked());
    SetEditedInt(root, "alertTrendLine", AlertValue());
}

int ShowTrendLineParams(bool defaultsMode, TGrFrameSet* body, TPolyLine* line, TtreePrList* options) {
    TTrendLineParams dialog(defaultsMode, body, options);
    dialog.LoadFromObject(line);
    return dialog.Execute();
}

} // namespace korvane

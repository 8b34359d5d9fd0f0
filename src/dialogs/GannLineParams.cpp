/*
 * Edits one Gann line through the line-tool dialog. LoadFromObject fills the look, run and ray
 * flag, plus the begin vertex and price rise in object mode. WriteObject writes them back and
 * snaps the line, and WriteDefaults saves the look, run, ray flag and alert under the key prefix.
 * Subclasses change the rows and the prefix through the protected constructor and KeyPrefix.
 */
#include "dialogs/GannLineParams.h"

#include "chart/GannLine.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "core/ui/ColorButton.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/OptionEdits.h"
#include "gridbase/GridFonts.h"
#include "settings/TreePrList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace korvane {

namespace {

TLineToolRows GannLineRows() {
    TLineToolRows rows;
    rows.Run = rows.Rise = true;
    rows.ExtendBegin = true;
    return rows;
}

// "gannLine" → "alertGannLine".
std::string AlertKey(const std::string& prefix) {
    // Uppercases the first letter of the prefix, e.g. "gannFan" gives "alertGannFan"; both callers
    // pass only a non-empty prefix.
    std::string key = "alert" + prefix;
    key[5] = char(std::toupper(static_cast<unsigned char>(key[5])));
    return key;
}

} // namespace

TGannLineParams::TGannLineParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options)
    : TGannLineParams(defaultsMode, body, options, "GannLineParams", GannLineRows()) {}

TGannLineParams::TGannLineParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options, const char* name,
                                 const TLineToolRows& rows)
    : TLineToolParams(defaultsMode, body, options, name, rows) {}

TGannLine* TGannLineParams::Line() const {
    return static_cast<TGannLine*>(Object());
}

void TGannLineParams::LoadFromObject(TGannLine* line) {
    // This must come first, since Line and KeyPrefix read the object set here. A null line leaves
    // the controls as they are.
    SetObject(line);
    if (!line)
        return;
    const std::string prefix = KeyPrefix();
    // With an options tree and a prefix, defaults mode fills the controls from the options.
    // Otherwise they come from the line, with alert 0 in defaults mode.
    if (DefaultsMode() && Options() && !prefix.empty()) {
        TtreePrList& o = *Options();
        ShowDefaultLook(o, prefix, o.GetInt(AlertKey(prefix)));
        RunSpinEdit->setValue(o.GetInt(prefix + "Run"));
        // This box is null in the fan dialog, whose rows leave ExtendBegin off.
        if (ExtendBeginCheckBox)
            ExtendBeginCheckBox->setChecked(o.GetInt(prefix + "ExtendBegin") != 0);
        return;
    }
    ShowLook(line->LineWidth, line->GetColor(), int(line->PenStyle), DefaultsMode() ? 0 : line->AlertMode);
    RunSpinEdit->setValue(line->Run);
    if (ExtendBeginCheckBox)
        ExtendBeginCheckBox->setChecked(line->Ray0);
    if (DefaultsMode())
        return;
    // The rise edit has no date partner, so it gets nullptr and 0.
    ShowVertex(BeginValueEdit, BeginDateEdit, line->Vertices[0].y, line->Vertices[0].x);
    ShowVertex(RiseEdit, nullptr, line->GetPriceRise(), 0);
}

void TGannLineParams::LocalizeOwn() {
    setWindowTitle(Term(40213, "Gann line properties"));
}

void TGannLineParams::WriteObject() {
    TGannLine& line = *Line();
    WriteLook(line);
    line.Vertices[0].y = TypedPrice(BeginValueEdit);
    line.Vertices[0].x = TypedX(BeginDateEdit);
    if (ExtendBeginCheckBox)
        line.Ray0 = ExtendBeginCheckBox->isChecked();
    line.Run = RunSpinEdit->value();
    line.SetPriceRise(TypedPrice(RiseEdit));
    // Snapping needs the body's price pane; without one the typed vertex stands as entered.
    if (Body())
        if (TGrFrame* pane = Body()->GetPricePane())
            line.SnapToCandle(*pane);
    // The alert mode is set last, once the vertex is snapped.
    line.SetAlertMode(uint8_t(AlertValue()));
}

void TGannLineParams::WriteDefaults(TtreePrList& root) {
    const std::string prefix = KeyPrefix();
    if (prefix.empty())
        return;
    // The begin vertex and the rise are not saved as defaults.
    WriteDefaultLook(root, prefix);
    if (ExtendBeginCheckBox)
        SetEditedInt(root, (prefix + "ExtendBegin").c_str(), ExtendBeginCheckBox->isChecked() ? 1 : 0);
    SetEditedInt(root, (prefix + "Run").c_str(), RunSpinEdit->value());
    SetEditedInt(root, AlertKey(prefix).c_str(), AlertValue());
}

int ShowGannLineParams(bool defaultsMode, TGrFrameSet* body, TGannLine* line, TtreePrList* options) {
    TGannLineParams dialog(defaultsMode, body, options);
    dialog.LoadFromObject(line);
    return dialog.Execute();
}

} // namespace korvane

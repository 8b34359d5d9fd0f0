/*
 * Serves both the horizontal and the vertical line's dialog from one class over TLineToolParams,
 * choosing a static kind record by the line's Vertical(). The record gives the name, title, option
 * key prefix and the single position row, plus the alert key and alert page for horizontal lines
 * only. ShowOrtLineParams constructs the dialog, loads the line (which also sets the base's
 * object) and runs it; on OK the base checks the rows and calls WriteObject or WriteDefaults here.
 */
#include "dialogs/OrtLineParams.h"

#include "chart/OrtLine.h"
#include "core/NumberText.h"
#include "core/ui/ColorButton.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/OptionEdits.h"
#include "gridbase/GridFonts.h"
#include "settings/TreePrList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include <string>

namespace korvane {

// What the horizontal and the vertical line's dialogs do not share.
struct TOrtLineDialogKind {
    bool Vertical;
    const char* Name;
    int TitleTerm;
    const char* Title;
    const char* KeyPrefix; // "…Color", "…Width", "…PS"
    const char* AlertKey;  // none: the dialog has no alert page
    TLineToolRows Rows;
};

namespace {

// Each line keeps one row of the first vertex: the vertical line its date, captioned "Date", and
// the horizontal line its value, captioned "Value"; neither has an end row.
TLineToolRows PositionRow(bool vertical) {
    TLineToolRows rows;
    if (vertical) {
        rows.BeginValue = false;
        rows.BeginDateTerm = 40222;
        rows.BeginDateText = "Date";
    } else {
        rows.BeginDate = false;
        rows.BeginValueTerm = 40224;
        rows.BeginValueText = "Value";
    }
    return rows;
}

const TOrtLineDialogKind HorizontalKind{
    .Vertical = false,
    .Name = "HorLineParams",
    .TitleTerm = 40223,
    .Title = "Horizontal line properties",
    .KeyPrefix = "HorLine",
    .AlertKey = "alertHorLine",
    .Rows = PositionRow(false),
};
const TOrtLineDialogKind VerticalKind{
    .Vertical = true,
    .Name = "VerLineParams",
    .TitleTerm = 40221,
    .Title = "Vertical line properties",
    .KeyPrefix = "OrtLine",
    .AlertKey = nullptr,
    .Rows = PositionRow(true),
};

// The records are static, so the reference kept in kind_ outlives every dialog.
const TOrtLineDialogKind& KindOf(bool vertical) {
    return vertical ? VerticalKind : HorizontalKind;
}

} // namespace

TOrtLineParams::TOrtLineParams(bool defaultsMode, TGrFrameSet* body, bool vertical, TtreePrList* options)
    : TLineToolParams(defaultsMode, body, options, KindOf(vertical).Name, KindOf(vertical).Rows),
      kind_(KindOf(vertical)) {
    if (kind_.AlertKey) {
        LocalizeAlerts = true;
    } else {
        // One panel: the drawing page without its tab, and no alert page.
        ParamsPgControl->setTabVisible(1, false);
        ParamsPgControl->tabBar()->hide();
    }
}

void TOrtLineParams::LoadFromObject(TOrtLine* line) {
    // The object is set before the null test, so a null line leaves the base with no object.
    SetObject(line);
    if (!line)
        return;
    if (DefaultsMode() && Options()) {
        TtreePrList& o = *Options();
        // The vertical line has no alert key, so it shows alert mode 0.
        ShowDefaultLook(o, kind_.KeyPrefix, kind_.AlertKey ? o.GetInt(kind_.AlertKey) : 0);
        return;
    }
    ShowLook(line->LineWidth, line->GetColor(), int(line->PenStyle),
             DefaultsMode() || !kind_.AlertKey ? 0 : line->AlertMode);
    if (DefaultsMode())
        return;
    // Only the row that the kind keeps is filled; the unused edit is passed as null.
    if (kind_.Vertical)
        ShowVertex(nullptr, BeginDateEdit, 0, line->Time);
    else
        ShowVertex(BeginValueEdit, nullptr, line->Price, 0);
}

void TOrtLineParams::LocalizeOwn() {
    setWindowTitle(Term(kind_.TitleTerm, kind_.Title));
}

void TOrtLineParams::WriteObject() {
    // The cast holds because LoadFromObject set the object from a TOrtLine.
    auto& line = static_cast<TOrtLine&>(*Object());
    WriteLook(line);
    if (kind_.Vertical) {
        line.Time = TypedX(BeginDateEdit);
        return;
    }
    // Stored as typed: this line keeps every decimal the trader gives it.
    double price = line.Price;
    // Text that fails to parse leaves the old price in place.
    if (TryParseFloat(FloatTextWithPoint(BeginValueEdit->text().trimmed().toStdString()), price))
        line.Price = price;
    // Only horizontal lines reach this; the vertical branch returned above, as it has no alert.
    line.SetAlertMode(uint8_t(AlertValue()));
}

void TOrtLineParams::WriteDefaults(TtreePrList& root) {
    WriteDefaultLook(root, kind_.KeyPrefix);
    if (kind_.AlertKey)
        SetEditedInt(root, kind_.AlertKey, AlertValue());
}

void TOrtLineParams::showEvent(QShowEvent* event) {
    TLineToolParams::showEvent(event);
    if (kind_.Vertical)
        Buttons.OK->setFocus();
}

int ShowOrtLineParams(bool defaultsMode, TGrFrameSet* body, TOrtLine& line, TtreePrList* options) {
    TOrtLineParams dialog(defaultsMode, body, line.Vertical(), options);
    dialog.LoadFromObject(&line);
    return dialog.Execute();
}

} // namespace korvane

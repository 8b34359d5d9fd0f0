/*
 * Fits the horizontal-line dialog onto the shared line-tool dialog. HorLineRows asks for a begin
 * value row without a date row. LoadFromObject fills the controls, from the "HorLine…" option keys
 * in defaults mode or from the TOrtLine otherwise. On OK the base class calls WriteObject or
 * WriteDefaults, which read the same controls back. ShowHorLineParams builds the dialog on the
 * stack, loads it and runs it modally.
 */
#include "dialogs/HorLineParams.h"

#include "chart/OrtLine.h"
#include "core/NumberText.h"
#include "core/ui/ColorButton.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/OptionEdits.h"
#include "gridbase/GridFonts.h"
#include "settings/TreePrList.h"

#include <QComboBox>
#include <QLineEdit>

namespace korvane {

namespace {

TLineToolRows HorLineRows() {
    TLineToolRows rows;
    rows.BeginDate = false;
    rows.BeginValueTerm = 40224;
    rows.BeginValueText = "Value";
    return rows;
}

} // namespace

THorLineParams::THorLineParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options)
    : TLineToolParams(defaultsMode, body, options, "HorLineParams", HorLineRows()) {
    // With this flag the alert tab and its buttons take translated terms rather than the fixed
    // English captions.
    LocalizeAlerts = true;
}

void THorLineParams::LoadFromObject(TOrtLine* line) {
    SetObject(line);
    if (!line)
        return;
    // In defaults mode with options, the look comes from the option keys and not from the line;
    // the line is only stored as the object.
    if (DefaultsMode() && Options()) {
        TtreePrList& o = *Options();
        ShowLook(o.GetInt("HorLineWidth"), o.GetColor("HorLineColor"), o.GetInt("HorLinePS"),
                 o.GetInt("alertHorLine"));
        return;
    }
    // Reached in defaults mode only when there are no options; the alert then shows None.
    ShowLook(line->LineWidth, line->GetColor(), int(line->PenStyle), DefaultsMode() ? 0 : line->AlertMode);
    // BeginValueEdit exists only outside defaults mode, so the price is shown only there; the x
    // argument is unused because no date edit is passed.
    if (!DefaultsMode())
        ShowVertex(BeginValueEdit, nullptr, line->Price, 0);
}

void THorLineParams::LocalizeOwn() {
    setWindowTitle(Term(40223, "Horizontal line properties"));
}

void THorLineParams::WriteObject() {
    auto& line = static_cast<TOrtLine&>(*Object());
    WriteLook(line);
    // Stored as typed: this line keeps every decimal the trader gives it.
    double price = line.Price;
    // line.Price changes only when the text parses, so an unparsable entry keeps the old price.
    if (TryParseFloat(FloatTextWithPoint(BeginValueEdit->text().trimmed().toStdString()), price))
        line.Price = price;
    line.SetAlertMode(uint8_t(AlertValue()));
}

void THorLineParams::WriteDefaults(TtreePrList& root) {
    SetEditedColor(root, "HorLineColor", FromQColor(ColorBox->Color()));
    // The width list is zero-based, so index 0 is stored as width 1.
    SetEditedInt(root, "HorLineWidth", WidthsComboBoxEx->currentIndex() + 1);
    // With no pen style selected (index -1) the "HorLinePS" key is left untouched.
    if (PSComboBoxEx->currentIndex() >= 0)
        SetEditedInt(root, "HorLinePS", PSComboBoxEx->currentIndex());
    SetEditedInt(root, "alertHorLine", AlertValue());
}

int ShowHorLineParams(bool defaultsMode, TGrFrameSet* body, TOrtLine* line, TtreePrList* options) {
    THorLineParams dialog(defaultsMode, body, options);
    dialog.LoadFromObject(line);
    return dialog.Execute();
}

} // namespace korvane

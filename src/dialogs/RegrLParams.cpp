/*
 * Builds and runs the regression line dialog: a drawing page with colour, width and pen style, and
 * a calc page with the price source plus any rows a derived dialog adds. FillPriceList fills the
 * price list and the outputs_ table that parallels its output items. It must run before
 * LoadFromLine, which maps the line's values, or the options' values, onto the controls. On OK,
 * done hands the checks and the writes to TakeEdits, which sends the controls either to the line
 * through ApplyToLine or to the options through SaveDefaults. The Default button, shown only in
 * object mode, writes the options too and clears the line's own-look flag.
 */
#include "dialogs/RegrLParams.h"

#include "chart/CandleView.h"
#include "chart/GraphicsSet.h"
#include "chart/RegrLine.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartPane.h"
#include "core/Dictionary.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/GridLayout.h"
#include "core/ui/PageControlLayout.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/DialogPages.h"
#include "dialogs/EditTargets.h"
#include "alerts/ui/LineLookControls.h"
#include "dialogs/OptionEdits.h"
#include "gridbase/GridFonts.h"
#include "settings/ProgramOptions.h"
#include "settings/TreePrList.h"
#include "shell/WindowManager.h"

#include <QComboBox>
#include <QMessageBox>
#include <QTabWidget>

#include <algorithm>

namespace korvane {

namespace {

// RegressionKind of a line computed on an indicator output instead of a price field; it maps to no
// price item.
constexpr int OutputField = 100;

} // namespace

// The plain regression line: no extra calc rows, the class name "TRegrLine" and the RL option
// keys.
TRegrLParams::TRegrLParams(bool defaultsMode, TGrFrame* pane, TtreePrList* options, QWidget* owner)
    : TRegrLParams(defaultsMode, pane, options, {}, "TRegrLine", {"RLColor", "RLWidth", "RLPS", "RLPriceField"},
                   owner) {}

TRegrLParams::TRegrLParams(bool defaultsMode, TGrFrame* pane, TtreePrList* options,
                           const std::vector<TLabelledRow>& moreCalcRows, std::string className, TLookKeys keys,
                           QWidget* owner)
    : TLayoutDialog(owner), defaultsMode_(defaultsMode), pane_(pane), options_(options),
      className_(std::move(className)), keys_(std::move(keys)) {
    setObjectName(QStringLiteral("RegrLParams"));
    auto* pages = NewParamsPages(*this, ParamsPgControl);
    pages_ = pages;

    colorLabel_ = NewLayoutLabel("ColorLabel");
    widthLabel_ = NewLayoutLabel("LineWidthLabel");
    styleLabel_ = NewLayoutLabel("LineStyleLabel");
    priceLabel_ = NewLayoutLabel("PriceKindLabel");
    ColorBox = NewColorBox("ColorBox");
    WidthsComboBoxEx = NewWidthsList();
    PSComboBoxEx = NewPenStyleList();
    PriceComboBox = new QComboBox;
    PriceComboBox->setObjectName(QStringLiteral("PriceComboBox"));
    PriceComboBox->setMinimumWidth(160);
    PriceComboBox->adjustSize();
    Buttons = BuildDialogButtons(*this);
    AddGridPage(*this, *ParamsPgControl, *pages, "CommonTabSheet",
                {{colorLabel_, ColorBox}, {widthLabel_, WidthsComboBoxEx}, {styleLabel_, PSComboBoxEx}});
    // The price row comes first, then the rows a derived dialog passes in.
    std::vector<TLabelledRow> calcRows{{priceLabel_, PriceComboBox}};
    calcRows.insert(calcRows.end(), moreCalcRows.begin(), moreCalcRows.end());
    AddGridPage(*this, *ParamsPgControl, *pages, "calcTabSheet", calcRows);
    // Laid out with their captions, measured again after every localisation.
    TRegrLParams::Localize();

    connect(Buttons.Default, &QPushButton::clicked, this, [this] { SetAsDefault(); });
    connect(WidthsComboBoxEx, &QComboBox::currentIndexChanged, this, [this] { WidthChanged(); });
    connect(PriceComboBox, &QComboBox::currentIndexChanged, this, [this] { PriceChanged(); });

    top_ = BuildTopLayout(*this, ParamsPgControl, pages, Buttons);
    FinishLayout(top_);
}

void TRegrLParams::FillPriceList() {
    outputs_.clear();
    PriceComboBox->clear();
    // Price items appear only in defaults mode, with no pane, or on a price pane (judged by the
    // low 16 bits of its kind); on an indicator pane the list holds outputs alone.
    if (defaultsMode_ || !pane_ || (pane_->Kind() & 0xFFFF) == panekind::Price)
        for (const char* name : PriceNames())
            PriceComboBox->addItem(QLatin1String(name));
    // 8 after the eight prices, or 0 on an indicator pane.
    firstOutput_ = PriceComboBox->count();
    // Outputs come only from the pane's first graphics set, and only from views whose signal
    // holder is a TSignalHolder; each output item gets a matching outputs_ entry.
    if (!defaultsMode_ && pane_)
        if (TGraphicsSet* set = pane_->FirstGraphicsSet())
            for (int v = 0; v < set->ViewCount(); ++v) {
                const auto* instance = dynamic_cast<const TSignalHolder*>(set->View(v)->SignalHolder());
                if (!instance)
                    continue;
                for (int o = 0; o < instance->GetOutputCount(); ++o) {
                    const std::string output = instance->GetOutputVarName(o);
                    PriceComboBox->addItem(ToQ(instance->GetName() + "::" + output));
                    outputs_.push_back(TSignalIDRec{instance->TimeID, output});
                }
            }
    // With no outputs lastOutput_ is firstOutput_ - 1, an empty range. Example: a price pane with
    // one indicator of two outputs gives items 8 and 9, firstOutput_ 8 and lastOutput_ 9.
    lastOutput_ = PriceComboBox->count() - 1;
}

int TRegrLParams::FindOutputItem(const std::string& instanceId, const std::string& outputName) const {
    // Linear search; outputs_[0] belongs to item firstOutput_.
    for (int i = firstOutput_; i <= lastOutput_; ++i) {
        const TSignalIDRec& rec = outputs_[size_t(i - firstOutput_)];
        if (rec.InstanceId == instanceId && rec.OutputName == outputName)
            return i;
    }
    return -1;
}

void TRegrLParams::LoadFromLine(TRegrLine* line) {
    line_ = line;
    // Without options in defaults mode and without a line, the controls show width 1, black, style
    // 0 and Close.
    int width = 1, style = 0, field = 0;
    QColor color = Qt::black;
    if (defaultsMode_ && options_) {
        width = options_->GetInt(keys_.Width);
        color = ToQColor(options_->GetColor(keys_.Color));
        style = options_->GetInt(keys_.Style);
        field = options_->GetInt(keys_.PriceField);
    } else if (line) {
        width = line->LineWidth;
        color = ToQColor(line->GetColor());
        style = int(line->PenStyle);
        field = line->RegressionKind;
    }
    // A width above 5 selects nothing, which OK refuses.
    SelectWidth(*WidthsComboBoxEx, width);
    ColorBox->SetColor(color);
    SelectPenStyle(*PSComboBoxEx, style);
    // The stored field is the item, also on an indicator pane, where the items are outputs.
    const int item = ItemOfPriceField(field);
    // An item outside the list selects nothing (-1); field 100 maps to item 98, usually past the
    // list, until the output lookup below.
    PriceComboBox->setCurrentIndex(item >= 0 && item < PriceComboBox->count() ? item : -1);
    // A line bound to an output is looked up by instance and output name, and gets -1 when that
    // output is no longer on the pane.
    if (line && line->RegressionKind == OutputField)
        PriceComboBox->setCurrentIndex(FindOutputItem(line->SignalInstanceId, line->SignalName));
    // Called directly so that the pen-style enablement and the tooltip match the loaded values
    // even when no index changed and no signal fired.
    WidthChanged();
    PriceChanged();
}

void TRegrLParams::WidthChanged() {
    // Item 0 is width 1 (WriteDefaults stores index + 1), so a pen style can be chosen only for
    // the thinnest line.
    PSComboBoxEx->setEnabled(WidthsComboBoxEx->currentIndex() == 0);
}

void TRegrLParams::PriceChanged() {
    // With nothing selected, the previous tooltip stays.
    if (PriceComboBox->currentIndex() >= 0)
        PriceComboBox->setToolTip(PriceComboBox->currentText());
}

std::vector<const char*> TRegrLParams::PriceNames() const {
    // Items 0..3 are fields 0..3; the Heikin-Ashi four are fields 6..9.
    return {"Close", "Open", "Low", "High", "haClose", "haOpen", "haLow", "haHigh"};
}

// 6..9 sit at items 4..7.
int TRegrLParams::PriceFieldOfItem(int item) const {
    // Item 4 gives field 6 and item 7 gives field 9; no item gives fields 4 or 5.
    return item > 3 ? item + 2 : item;
}

int TRegrLParams::ItemOfPriceField(int field) const {
    // The reverse mapping for fields 0..3 and 6..9: field 9 gives item 7.
    return field > 3 ? field - 2 : field;
}

void TRegrLParams::Localize() {
    ApplyDialogFont(this);
    LocalizeDialogButtons(Buttons);
    ParamsPgControl->setTabText(0, Term("RegrLParams.CommonTabSheet.Caption", "Drawing properties"));
    ParamsPgControl->setTabText(1, Term("RegrLParams.calcTabSheet.Caption", "Calc properties"));
    priceLabel_->SetCaption(Term("RegrLParams.PriceKindLabel.Caption", "Price:"));
    styleLabel_->SetCaption(Term("RegrLParams.LineStyleLabel.Caption", "Line style"));
    widthLabel_->SetCaption(Term("RegrLParams.LineWidthLabel.Caption", "Line width"));
    colorLabel_->SetCaption(Term("RegrLParams.ColorLabel.Caption", "Color"));
    setWindowTitle(Term("RegrLParams.Caption", "Regression line properties"));
    ColorBox->SetOtherCaption(Term("OtherBtnCaption", "Other"));
}

int TRegrLParams::Execute() {
    // The Default button shows only when a line is edited, not in defaults mode.
    ShowDefaultButton(Buttons, !defaultsMode_);
    Localize();
    // Localize may change caption widths, so the layout is measured again before the dialog is
    // shown.
    RelayoutKeepingMinimum(top_);
    return ShowModal();
}

bool TRegrLParams::CheckEdits() {
    if (WidthsComboBoxEx->currentIndex() < 0) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), Term("badLineWidthError", "Line width mast be in 0..10"),
                        QMessageBox::Ok, this);
        box.exec();
        // False keeps the dialog open after the warning.
        return false;
    }
    return true;
}

void TRegrLParams::done(int result) {
    // TakeEdits gets the mode, whether a line is being edited, and the three steps as callbacks.
    // The base done runs only when it answers true; false leaves the dialog open.
    if (TakeEdits(result, {.DefaultsMode = defaultsMode_,
                           .HasTarget = line_ != nullptr,
                           .Check = [this] { return CheckEdits(); },
                           .SaveDefaults = [this] { SaveDefaults(); },
                           .WriteObject = [this] { ApplyToLine(); }}))
        TLayoutDialog::done(result);
}

void TRegrLParams::ApplyToLine() {
    // Colour, width and pen style are written first, so the line takes them even when no price
    // item is chosen.
    WriteLineLook(*ColorBox, *WidthsComboBoxEx, *PSComboBoxEx, *line_);
    const int item = PriceComboBox->currentIndex();
    // Nothing chosen (a bound output that left the pane): the line keeps its source.
    if (item < 0)
        return;
    // An output item sets kind 100 plus the instance id and output name from outputs_, indexed
    // from firstOutput_.
    if (item >= firstOutput_ && item <= lastOutput_) {
        const TSignalIDRec& rec = outputs_[size_t(item - firstOutput_)];
        line_->RegressionKind = OutputField;
        line_->SignalInstanceId = rec.InstanceId;
        line_->SignalName = rec.OutputName;
    } else {
        // A price item unbinds the line from any indicator output.
        line_->RegressionKind = PriceFieldOfItem(item);
        line_->SignalInstanceId.clear();
        line_->SignalName.clear();
    }
}

void TRegrLParams::SaveDefaults() {
    TtreePrList* root = options_;
    // Without an options root no defaults can be written, and nothing happens.
    if (!root)
        return;
    WriteDefaults(*root);
    ApplyEditedOptions(*root);
    if (pane_)
        pane_->FullRepaint();
}

void TRegrLParams::WriteDefaults(TtreePrList& root) {
    SetEditedColor(root, keys_.Color.c_str(), FromQColor(ColorBox->Color()));
    // Stored as index + 1, so item 0 writes width 1.
    SetEditedInt(root, keys_.Width.c_str(), WidthsComboBoxEx->currentIndex() + 1);
    // With nothing selected, the pen style option keeps its value.
    if (PSComboBoxEx->currentIndex() >= 0)
        SetEditedInt(root, keys_.Style.c_str(), PSComboBoxEx->currentIndex());
    const int item = PriceComboBox->currentIndex();
    // Only a price item writes the price field; an output item, or none, leaves the stored field
    // unchanged.
    if (item >= 0 && item < firstOutput_)
        SetEditedInt(root, keys_.PriceField.c_str(), PriceFieldOfItem(item));
}

bool TRegrLParams::ReadyForDefaults() {
    return ConfirmNewDefaults(this);
}

void TRegrLParams::SetAsDefault() {
    // A false answer ends it before anything is written.
    if (!ReadyForDefaults())
        return;
    SaveDefaults();
    // Told with the class name: "TRegrLine", or a derived dialog's own.
    WindowManager().NotifyDefaultsChanged(className_);
    if (line_)
        line_->SetOwnLook(false);
    if (pane_)
        pane_->FullRepaint();
}

int ShowRegrLineParams(bool defaultsMode, TGrFrame* pane, TRegrLine* line, TtreePrList* options) {
    TRegrLParams dialog(defaultsMode, pane, options);
    // Must come before LoadFromLine, which selects items by index and looks outputs up in
    // outputs_.
    dialog.FillPriceList();
    dialog.LoadFromLine(line);
    return dialog.Execute();
}

} // namespace korvane

/*
 * Runs the "Indicator properties" dialog for the colour, width and pen style of an indicator's
 * output lines. SetInstance lists every output and copies the look of up to MaxLines of them into
 * lines_. Changing the selection shows a line in the controls through ShowLine; editing a control
 * stores into the selected line through StoreLine. On OK, done() writes the held lines into the
 * instance in object mode, or into the options tree in defaults mode. "Set as default" saves to
 * options, notifies other windows, and clears the holder's MyDifferent flag.
 */
#include "dialogs/SgnParams.h"

#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/GridLayout.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/DialogPages.h"
#include "dialogs/LineLookControls.h"
#include "dialogs/OptionEdits.h"
#include "gridbase/GridFonts.h"
#include "script/Signal.h"
#include "settings/TreePrList.h"
#include "settings/ui/OptionCombos.h"
#include "shell/WindowManager.h"

#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace korvane {

namespace {

// Defaults mode shows and keys the lines of the instance's definition.
const TSignal& LineSource(const TSignal& instance, bool defaultsMode) {
    // A definition is used only for a TSignalHolder in defaults mode that has a definition copy;
    // otherwise the instance itself is used.
    if (const auto* holder = dynamic_cast<const TSignalHolder*>(&instance); holder && defaultsMode)
        if (const TSignal* definition = holder->DefinitionCopy())
            return *definition;
    return instance;
}

} // namespace

TSgnParams::TSgnParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options, QWidget* owner)
    : TLayoutDialog(owner), defaultsMode_(defaultsMode), body_(body), options_(options) {
    setObjectName(QStringLiteral("SgnParams"));
    // Created without a parent and moved into the panel below.
    PointListBox = new QListWidget;
    PointListBox->setObjectName(QStringLiteral("PointListBox"));
    PointListBox->setMinimumSize(120, 100);
    PointListBox->resize(120, 100);
    colorLabel_ = NewLayoutLabel("linecolorLabel");
    widthLabel_ = NewLayoutLabel("lineWidthLabel");
    styleLabel_ = NewLayoutLabel("lineStyleLabel");
    ColorBox = NewColorBox("ColorBox");
    WidthsComboBoxEx = NewWidthsList();
    // Nothing is selected until ShowLine picks a width, and done() will not close while the index
    // is -1.
    WidthsComboBoxEx->setCurrentIndex(-1);
    PsComboBox = new QComboBox;
    PsComboBox->setObjectName(QStringLiteral("PsComboBox"));
    FillPenStyleCombo(PsComboBox, true);
    PsComboBox->adjustSize();
    Buttons = BuildDialogButtons(*this);
    // Labels get their captions before the grid and top layout are built from them.
    Localize();

    // The outputs on the left, the selected one's look beside them.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("styleTabSheet"));
    auto* items = new QWidget(panel);
    items->setObjectName(QStringLiteral("propItmsPanel"));
    PointListBox->setParent(panel);
    TgridLayout* grid = BuildLabelledGrid(*this, items, {{colorLabel_, ColorBox},
                                                         {widthLabel_, WidthsComboBoxEx},
                                                         {styleLabel_, PsComboBox}});
    auto* sheet = new TborderLayout(this);
    sheet->SetRegion(TborderLayout::LeftRegion, PointListBox, nullptr);
    sheet->SetRegion(TborderLayout::CentreRegion, items, grid);
    grid->Host = items;
    sheet->Host = panel;
    top_ = BuildTopLayout(*this, panel, sheet, Buttons);
    FinishLayout(top_);

    // Changing the selection only shows a line; each control's change signal stores into the
    // selected line.
    connect(PointListBox, &QListWidget::currentRowChanged, this, [this] { ShowLine(); });
    connect(ColorBox, &TColorButton::ColorChanged, this, [this] { StoreLine(); });
    connect(WidthsComboBoxEx, &QComboBox::currentIndexChanged, this, [this] { StoreLine(); });
    connect(PsComboBox, &QComboBox::currentIndexChanged, this, [this] { StoreLine(); });
    connect(Buttons.Default, &QPushButton::clicked, this, [this] { SetAsDefault(); });
}

void TSgnParams::SetInstance(TSignal* instance) {
    instance_ = instance;
    if (!instance)
        return;
    const TSignal& source = LineSource(*instance, defaultsMode_);
    // For example, 10 outputs list 10 rows but hold 8; selecting row 8 or 9 finds no line, and the
    // controls keep the previous look.
    lineCount_ = std::min(source.GetOutputCount(), MaxLines);
    // A width of 0 shows as "Width1" and is kept as 1.
    for (int i = 0; i < lineCount_; ++i)
        lines_[size_t(i)] = {source.GetOutputColor(i), source.GetOutputStyle(i),
                             std::max(source.GetOutputWidth(i), 1), source.GetOutputDisplayName(i)};
    // Every output is listed; only the first eight are held.
    PointListBox->clear();
    for (int i = 0; i < source.GetOutputCount(); ++i)
        PointListBox->addItem(ToQ(source.GetOutputDisplayName(i)));
    // Selecting row 0 emits currentRowChanged, which shows the first line.
    if (PointListBox->count() > 0)
        PointListBox->setCurrentRow(0);
}

TSgnParams::TLine* TSgnParams::SelectedLine() {
    const int row = PointListBox->currentRow();
    // Row -1 and rows past lineCount_ give null, and both ShowLine and StoreLine then do nothing.
    return row >= 0 && row < lineCount_ ? &lines_[size_t(row)] : nullptr;
}

void TSgnParams::ShowLine() {
    const TLine* line = SelectedLine();
    if (!line)
        return;
    // Without this guard, setting the width would call StoreLine and write the previous line's
    // colour and style into this line.
    showing_ = true;
    SelectWidth(*WidthsComboBoxEx, line->Width);
    ColorBox->SetColor(ToQColor(line->Color));
    SelectComboPenStyle(PsComboBox, line->Style);
    showing_ = false;
}

void TSgnParams::StoreLine() {
    TLine* line = SelectedLine();
    if (showing_ || !line)
        return;
    // Combo index 0 stores width 1 and index 2 stores width 3.
    line->Width = WidthsComboBoxEx->currentIndex() + 1;
    line->Color = FromQColor(ColorBox->Color());
    line->Style = GetComboPenStyle(PsComboBox);
}

void TSgnParams::Localize() {
    ApplyDialogFont(this);
    LocalizeDialogButtons(Buttons);
    setWindowTitle(Term("SgnParams.Caption", "Indicator properties"));
    colorLabel_->SetCaption(Term("SgnParams.linecolorLabel.Caption", "Color "));
    styleLabel_->SetCaption(Term("SgnParams.lineStyleLabel.Caption", "Line Style"));
    widthLabel_->SetCaption(Term("SgnParams.lineWidthLabel.Caption", "Line Width"));
    ColorBox->SetOtherCaption(Term("OtherBtnCaption", "Other"));
}

int TSgnParams::Execute() {
    ShowDefaultButton(Buttons, !defaultsMode_);
    Localize();
    RelayoutKeepingMinimum(top_);
    return ShowModal();
}

void TSgnParams::done(int result) {
    // This check comes before the result is looked at, so Cancel is also held back until a width
    // is chosen.
    if (WidthsComboBoxEx->currentIndex() < 0) {
        QMessageBox box(QMessageBox::NoIcon, windowTitle(), Term("badLineWidthError", "Line width mast be in 0..10"),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    // Without an instance the dialog closes but writes nothing.
    if (result == mrOk && instance_) {
        if (defaultsMode_)
            SaveDefaults();
        else
            WriteInstance();
    }
    TLayoutDialog::done(result);
}

void TSgnParams::WriteInstance() {
    // Only held lines are written; the display name is returned as it was read.
    for (int i = 0; i < lineCount_; ++i) {
        const TLine& line = lines_[size_t(i)];
        instance_->SetOutputColor(i, line.Color);
        instance_->SetOutputStyle(i, line.Style);
        instance_->SetOutputWidth(i, line.Width);
        instance_->SetOutputDisplayName(i, line.DisplayName);
    }
}

void TSgnParams::SaveDefaults() {
    if (!options_ || !instance_)
        return;
    const TSignal& source = LineSource(*instance_, defaultsMode_);
    // For example, output variable "Main" gives "Signal<id>PointMainColor", while a blank name at
    // output 2 gives "Signal<id>Point2Color".
    const std::string prefix = "Signal" + source.GetIDAsIdent() + "Point";
    for (int i = 0; i < lineCount_; ++i) {
        const std::string name = source.GetOutputVarName(i);
        // A name of only spaces falls back to the index, but a name that is not blank is used
        // untrimmed.
        const std::string base = prefix + (ToQ(name).trimmed().isEmpty() ? std::to_string(i) : name);
        const TLine& line = lines_[size_t(i)];
        // Options the tree does not hold are skipped.
        SetEditedColor(*options_, (base + "Color").c_str(), TColor(line.Color));
        SetEditedInt(*options_, (base + "LineWidth").c_str(), line.Width);
        SetEditedInt(*options_, (base + "LineStyle").c_str(), line.Style);
    }
    // All edits are applied together once every line has been set.
    ApplyEditedOptions(*options_);
    if (body_)
        body_->RepaintPanes();
}

void TSgnParams::SetAsDefault() {
    // Declining leaves the options, the flag and the panes unchanged.
    if (!ConfirmNewDefaults(this))
        return;
    // The button appears only outside defaults mode, so the option names here come from the
    // instance's own id and outputs.
    SaveDefaults();
    WindowManager().NotifyDefaultsChanged("TGrSignal");
    // Only a TSignalHolder instance has its MyDifferent flag cleared.
    if (auto* holder = dynamic_cast<TSignalHolder*>(instance_))
        holder->MyDifferent = false;
    if (body_)
        body_->RepaintPanes();
}

int ShowSgnParams(bool defaultsMode, TGrFrameSet* body, TSignal* instance, TtreePrList* options) {
    // The dialog has no owner; Execute runs even when SetInstance received null.
    TSgnParams dialog(defaultsMode, body, options);
    dialog.SetInstance(instance);
    return dialog.Execute();
}

} // namespace korvane

/*
 * Edits one Andrews pitchfork, or the "apf" option defaults, in a two-tab dialog: a
 * label-and-control grid for colours, width, pen style and font, and a calc tab with the
 * tine-multiple slots and the labels check box. The constructor builds both tabs and the buttons,
 * LoadFromObject fills the controls from the option tree or from the fork, and Execute shows the
 * dialog modally. On OK, done hands validation, saving and writing to TakeEdits; "Set as default"
 * saves the controls as defaults without closing. WidthChanged keeps the pen style list enabled
 * only for the thinnest width.
 */
#include "dialogs/AndrewsPitchForkParams.h"

#include "chart/AndrewsPitchFork.h"
#include "chartwin/ChartBody.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/GridLayout.h"
#include "core/ui/PageControlLayout.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/DialogPages.h"
#include "dialogs/EditTargets.h"
#include "dialogs/FontSampleRow.h"
#include "dialogs/LevelSlotsBox.h"
#include "alerts/ui/LineLookControls.h"
#include "dialogs/OptionEdits.h"
#include "gridbase/GridFonts.h"
#include "settings/ProgramOptions.h"
#include "settings/TreePrList.h"
#include "shell/WindowManager.h"

#include <QComboBox>
#include <QTabWidget>

#include <string>

namespace korvane {

namespace {

// Builds per-slot option keys: Slot("Percent", 3) gives "apfPercent3".
std::string Slot(const char* key, int n) {
    return std::string("apf") + key + std::to_string(n);
}

} // namespace

// In defaults mode the chart body is dropped, so the RefreshDefault calls after saving reach a
// chart only in object mode.
TAndrewsPitchForkParams::TAndrewsPitchForkParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options)
    : TLayoutDialog(nullptr), defaultsMode_(defaultsMode), body_(defaultsMode ? nullptr : body),
      options_(options) {
    setObjectName(QStringLiteral("frmAndrewsPitchForkParams"));
    auto* pages = NewParamsPages(*this, ParamsPgControl);

    colorLabel_ = NewLayoutLabel("linecolorLabel");
    widthLabel_ = NewLayoutLabel("lineWidthLabel");
    styleLabel_ = NewLayoutLabel("lineStyleLabel");
    fontLabel_ = NewLayoutLabel("FontLabel");
    highLabel_ = NewLayoutLabel("HFColorLabel");
    lowLabel_ = NewLayoutLabel("LFColorLabel");
    ColorBox = NewColorBox("ColorBox");
    HFColorBox = NewColorBox("HFColorBox");
    LFColorBox = NewColorBox("LFColorBox");
    WidthsComboBoxEx = NewWidthsList();
    PSComboBoxEx = NewPenStyleList();
    FontRow = new TFontSampleRow;
    // Each pair becomes one grid row, its label beside its control; Localize names the tabs by
    // index, so this tab must stay the first one added.
    AddGridPage(*this, *ParamsPgControl, *pages, "CommonTabSheet",
                {{colorLabel_, ColorBox},
                 {widthLabel_, WidthsComboBoxEx},
                 {styleLabel_, PSComboBoxEx},
                 {fontLabel_, FontRow},
                 {highLabel_, HFColorBox},
                 {lowLabel_, LFColorBox}});

    // The second tab holds the level slots above the check box in a one-column grid hosted by the
    // page control.
    auto* calc = new QWidget;
    calc->setObjectName(QStringLiteral("calcTabSheet"));
    ParamsPgControl->addTab(calc, QString());
    LinePercentageGBox = new TLevelSlotsBox(calc);
    ShowPercentCheckBox = new TlayoutCheckBox(calc);
    ShowPercentCheckBox->setObjectName(QStringLiteral("ShowPercentCheckBox"));
    auto* calcGrid = new TgridLayout(this);
    calcGrid->SetColCount(1);
    calcGrid->SetRowCount(2);
    calcGrid->HorizontalGap = 15;
    calcGrid->VerticalGap = 5;
    calcGrid->SetCellControl(0, 0, LinePercentageGBox);
    calcGrid->SetCellControl(0, 1, ShowPercentCheckBox);
    for (int r = 0; r < 2; ++r)
        calcGrid->Cells(0, r)->HorizontalAlignment = 0;
    calcGrid->Cells(0, 1)->Flags = 1;
    calcGrid->Host = pages;
    pages->AddPage(pages, calcGrid);

    Buttons = BuildDialogButtons(*this);
    Localize();

    connect(Buttons.Default, &QPushButton::clicked, this, [this] { SetAsDefault(); });
    // A width change enables or disables the pen style list; loading calls WidthChanged itself as
    // well.
    connect(WidthsComboBoxEx, &QComboBox::currentIndexChanged, this, [this] { WidthChanged(); });

    top_ = BuildTopLayout(*this, ParamsPgControl, pages, Buttons);
    FinishLayout(top_);
}

void TAndrewsPitchForkParams::LoadFromObject(TAndrewsPitchFork* fork) {
    fork_ = fork;
    // With no fork nothing is loaded, even in defaults mode, and fork_ stays null so done is told
    // there is no target.
    if (!fork)
        return;
    // Defaults mode reads the "apf" keys; the stored style is used directly as a list index, while
    // the fork's pen style goes through SelectPenStyle.
    if (defaultsMode_ && options_) {
        TtreePrList& o = *options_;
        ColorBox->SetColor(ToQColor(o.GetColor("apfColor")));
        HFColorBox->SetColor(ToQColor(o.GetColor("apfHForkColor")));
        LFColorBox->SetColor(ToQColor(o.GetColor("apfLForkColor")));
        SelectWidth(*WidthsComboBoxEx, o.GetInt("apfWidth"));
        PSComboBoxEx->setCurrentIndex(o.GetInt("apfStyle"));
        FontRow->SetFont(o.GetFont("apfFont"));
        TFibLevelTable levels;
        // Each of the Count slots has its own Checked and Percent key, the same keys SaveDefaults
        // writes.
        for (int n = 0; n < TFibLevelTable::Count; ++n) {
            levels.Checked[size_t(n)] = o.GetInt(Slot("Checked", n)) != 0;
            levels.Percent[size_t(n)] = o.GetFloat(Slot("Percent", n));
        }
        LinePercentageGBox->Load(levels);
        ShowPercentCheckBox->setChecked(o.GetBool("apfShowPercent"));
    } else {
        ColorBox->SetColor(ToQColor(fork->GetColor()));
        HFColorBox->SetColor(ToQColor(fork->highColor));
        LFColorBox->SetColor(ToQColor(fork->lowColor));
        SelectWidth(*WidthsComboBoxEx, fork->LineWidth);
        SelectPenStyle(*PSComboBoxEx, int(fork->PenStyle));
        FontRow->SetFont(fork->Font);
        LinePercentageGBox->Load(fork->Levels);
        ShowPercentCheckBox->setChecked(fork->ShowPercent);
    }
    // setCurrentIndex emits no signal when the index is unchanged, so the style list's enabled
    // state is set here explicitly.
    WidthChanged();
}

void TAndrewsPitchForkParams::WidthChanged() {
    // Index 0 stands for width 1 (WriteObject stores index + 1); only at that width can a pen
    // style be chosen.
    PSComboBoxEx->setEnabled(WidthsComboBoxEx->currentIndex() == 0);
}

void TAndrewsPitchForkParams::Localize() {
    ApplyDialogFont(this);
    LocalizeDialogButtons(Buttons);
    notNumberMessage_ = Term("notNumberErrorMsg", "Wrong value entered");
    setWindowTitle(Term(40360, "Andrews PitchFork properties"));
    // Tabs are named by position: 0 is the grid page added first, 1 the calc tab.
    ParamsPgControl->setTabText(0, Term(40166, "Drawing properties"));
    ParamsPgControl->setTabText(1, Term(40167, "Calc properties"));
    colorLabel_->SetCaption(Term(40168, "Color"));
    widthLabel_->SetCaption(Term(40169, "Line width"));
    styleLabel_->SetCaption(Term(40170, "Line style"));
    fontLabel_->SetCaption(Term(40171, "Font"));
    highLabel_->SetCaption(Term(40361, "High Fork Color"));
    lowLabel_->SetCaption(Term(40362, "Low Fork Color"));
    for (TColorButton* box : {ColorBox, HFColorBox, LFColorBox})
        box->SetOtherCaption(Term("OtherBtnCaption", "Other"));
    // Fixed texts in every language.
    LinePercentageGBox->setTitle(QStringLiteral("Tine Muliple(s)"));
    ShowPercentCheckBox->SetCaption(QStringLiteral("Show Tine Labels"));
}

int TAndrewsPitchForkParams::Execute() {
    // The Default button is hidden in defaults mode; captions are set again before the relayout so
    // the layout fits the current language's texts.
    ShowDefaultButton(Buttons, !defaultsMode_);
    Localize();
    RelayoutKeepingMinimum(top_);
    return ShowModal();
}

void TAndrewsPitchForkParams::done(int result) {
    // TakeEdits gets the mode, whether a fork is loaded and the steps to run; the dialog closes
    // only when it returns true, so a failed check keeps it open.
    if (TakeEdits(result, {.DefaultsMode = defaultsMode_,
                           .HasTarget = fork_ != nullptr,
                           .Check = [this] { return LinePercentageGBox->Validate(notNumberMessage_); },
                           .SaveDefaults = [this] { SaveDefaults(); },
                           .WriteObject = [this] { WriteObject(); }}))
        TLayoutDialog::done(result);
}

void TAndrewsPitchForkParams::WriteObject() {
    TAndrewsPitchFork& fork = *fork_;
    // A list with nothing chosen (index -1) leaves the fork's width unchanged; index 2 stores
    // width 3.
    if (WidthsComboBoxEx->currentIndex() >= 0)
        fork.LineWidth = WidthsComboBoxEx->currentIndex() + 1;
    fork.Color = FromQColor(ColorBox->Color());
    fork.highColor = FromQColor(HFColorBox->Color());
    fork.lowColor = FromQColor(LFColorBox->Color());
    if (PSComboBoxEx->currentIndex() >= 0)
        fork.PenStyle = TPenStyle(PSComboBoxEx->currentIndex());
    fork.Font = FontRow->Font();
    LinePercentageGBox->Store(fork.Levels);
    fork.ShowPercent = ShowPercentCheckBox->isChecked();
}

void TAndrewsPitchForkParams::SaveDefaults() {
    if (!options_)
        return;
    TtreePrList& root = *options_;
    SetEditedColor(root, "apfColor", FromQColor(ColorBox->Color()));
    SetEditedColor(root, "apfHForkColor", FromQColor(HFColorBox->Color()));
    SetEditedColor(root, "apfLForkColor", FromQColor(LFColorBox->Color()));
    if (WidthsComboBoxEx->currentIndex() >= 0)
        SetEditedInt(root, "apfWidth", WidthsComboBoxEx->currentIndex() + 1);
    if (PSComboBoxEx->currentIndex() >= 0)
        SetEditedInt(root, "apfStyle", PSComboBoxEx->currentIndex());
    root.SetFont("apfFont", FontRow->Font());
    SetEditedFont(root, "apfFont", FontRow->Font());
    // A slot's percent is stored only while it is checked; an unchecked slot gets Checked 0 and
    // keeps the percent saved before.
    for (int n = 0; n < TFibLevelTable::Count; ++n) {
        const bool checked = LinePercentageGBox->Checks[size_t(n)]->isChecked();
        SetEditedInt(root, Slot("Checked", n).c_str(), checked ? 1 : 0);
        if (checked)
            SetEditedFloat(root, Slot("Percent", n).c_str(), LinePercentageGBox->Percent(n));
    }
    SetEditedBool(root, "apfShowPercent", ShowPercentCheckBox->isChecked());
    ApplyEditedOptions(root);
    if (body_)
        body_->RefreshDefault();
}

void TAndrewsPitchForkParams::SetAsDefault() {
    // The slots are checked and the trader asked to confirm before anything is saved; the dialog
    // stays open afterwards.
    if (!LinePercentageGBox->Validate(notNumberMessage_) || !ConfirmNewDefaults(this))
        return;
    SaveDefaults();
    // Other windows learn that the pitchfork defaults changed, and a loaded fork has its own look
    // switched off.
    WindowManager().NotifyDefaultsChanged("TAndrewsPitchFork");
    if (fork_)
        fork_->SetOwnLook(false);
    if (body_)
        body_->RefreshDefault();
}

int ShowAndrewsPitchForkParams(bool defaultsMode, TGrFrameSet* body, TAndrewsPitchFork* fork,
                               TtreePrList* options) {
    // The dialog lives on the stack and is freed when the modal loop returns.
    TAndrewsPitchForkParams dialog(defaultsMode, body, options);
    dialog.LoadFromObject(fork);
    return dialog.Execute();
}

} // namespace korvane

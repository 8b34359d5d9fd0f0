/*
 * The shared base of the Fibonacci tool dialogs. The constructor builds a drawing tab (colour,
 * width, pen style and font sample), a calculation tab with sixteen check-and-edit level slots, an
 * Alerts tab only when an alert key is given, and the button row. A derived constructor then adds
 * its flag boxes with NewFlagBox, binds the tool's level arrays with BindLevels and calls
 * BuildLayout once, which completes the calculation grid, localises and lays out. LoadFromObject
 * fills the controls from the tool, or in defaults mode from options keyed by prefix plus suffix.
 * done() validates and then either writes the tool or saves the options, and SetAsDefault saves
 * without closing.
 */
#include "dialogs/FibonacciDialog.h"

#include "chart/BgWithAlert.h"
#include "chartwin/ChartBody.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/GridLayout.h"
#include "core/ui/GroupBoxLayout.h"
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
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

namespace korvane {

namespace {

// This is the width of each slot's percent edit; the edit's height comes from its size hint.
constexpr int PercentEditWidth = 50;

// A slot number of 0 or more is appended to the key and -1 omits it. Key("fibFan", "Percent", 3)
// gives "fibFanPercent3", and Key("fibArc", "Width") gives "fibArcWidth".
std::string Key(const std::string& prefix, const char* suffix, int slot = -1) {
    return prefix + suffix + (slot >= 0 ? std::to_string(slot) : std::string());
}

} // namespace

// options_ and body_ may be null: the option reads and writes then return early, and no repaint is
// done. tool_ is a reference and must outlive the dialog.
TFibonacciDialog::TFibonacciDialog(const char* name, bool defaultsMode, TGrFrameSet* body, TBgWithAlert& tool,
                                   TtreePrList* options, std::string keyPrefix, std::string alertKey)
    : defaultsMode_(defaultsMode), body_(body), options_(options), tool_(tool), prefix_(std::move(keyPrefix)),
      alertKey_(std::move(alertKey)) {
    setObjectName(QLatin1String(name));
    // Tabs are added in the order drawing (index 0), calculation (index 1), then Alerts. Localize
    // sets the first two captions by index, so this order must not change.
    pages_ = NewParamsPages(*this, ParamsPgControl);

    // "Drawing properties": colour, width, pen style, then the font row.
    colorLabel_ = NewLayoutLabel("ColorLabel");
    widthLabel_ = NewLayoutLabel("LineWidthLabel");
    styleLabel_ = NewLayoutLabel("LineStyleLabel");
    ColorBox = NewColorBox("ColorBox");
    WidthsComboBoxEx = NewWidthsList();
    PSComboBoxEx = NewPenStyleList();
    auto* drawing = new QWidget;
    drawing->setObjectName(QStringLiteral("CommonTabSheet"));
    ParamsPgControl->addTab(drawing, QString());
    TgridLayout* drawingGrid = BuildLabelledGrid(
        *this, drawing, {{colorLabel_, ColorBox}, {widthLabel_, WidthsComboBoxEx}, {styleLabel_, PSComboBoxEx}});
    drawingGrid->Host = pages_;
    pages_->AddPage(pages_, drawingGrid);
    auto* fontPanel = new QWidget(drawing);
    fontPanel->setObjectName(QStringLiteral("FontPanel"));
    fontLabel_ = NewLayoutLabel("FontLabel");
    fontLabel_->setParent(fontPanel);
    SpeedButton3 = new QPushButton(QStringLiteral("..."), fontPanel);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setAutoDefault(false);
    SpeedButton3->resize(22, 22);
    auto* fontRow = new TflowLayout(this);
    fontRow->Host = fontPanel;
    fontRow->Gap = 4;
    fontRow->Alignment = 0;
    fontRow->LeadingGap = false;
    fontRow->SizeToRow = true;
    fontRow->AddControl(fontLabel_)->Flags = 1;
    fontRow->AddControl(SpeedButton3);
    LastPayFontPanel = new QLabel(QStringLiteral("Aa Bb Cc"), drawing);
    LastPayFontPanel->setObjectName(QStringLiteral("LastPayFontPanel"));
    LastPayFontPanel->setProperty("Tag", KeepOwnFontTag);
    LastPayFontPanel->setFrameShape(QFrame::Panel);
    LastPayFontPanel->setFrameShadow(QFrame::Sunken);
    LastPayFontPanel->setAlignment(Qt::AlignCenter);
    LastPayFontPanel->resize(90, 30);
    // The labelled grid was built with three rows and is grown to four. The fourth row holds the
    // font label and "..." button, laid out by their own flow, with the font sample beside them.
    drawingGrid->SetRowCount(4);
    drawingGrid->SetCellControl(0, 3, fontPanel);
    drawingGrid->Cells(0, 3)->SetLayout(fontRow);
    drawingGrid->Cells(0, 3)->HorizontalAlignment = 0;
    drawingGrid->SetCellControl(1, 3, LastPayFontPanel);
    drawingGrid->Cells(1, 3)->HorizontalAlignment = 0;

    // "Calc properties": the sixteen slots in a group box, four to a row; the flag boxes follow
    // in BuildLayout.
    calcPage_ = new QWidget;
    calcPage_->setObjectName(QStringLiteral("CalcTabSheet"));
    ParamsPgControl->addTab(calcPage_, QString());
    LevelsGroupBox = new QGroupBox(calcPage_);
    LevelsGroupBox->setObjectName(QStringLiteral("LevelsGroupBox"));
    auto* slotPanel = new QWidget(LevelsGroupBox);
    auto* slotGrid = new TgridLayout(this);
    slotGrid->Host = slotPanel;
    slotGrid->SetColCount(8);
    slotGrid->SetRowCount(4);
    slotGrid->HorizontalGap = 4;
    slotGrid->VerticalGap = 2;
    // Slot n goes to row n / 4, with its box in column 2 * (n % 4) and its edit in the next
    // column. For example, slot 6 lands in row 1, with the box in column 4 and the edit in column
    // 5.
    for (int n = 0; n < SlotCount; ++n) {
        auto* box = new TlayoutCheckBox(slotPanel);
        box->setObjectName(QStringLiteral("chbxPercent%1").arg(n));
        box->resize(box->sizeHint());
        auto* edit = new QLineEdit(slotPanel);
        edit->setObjectName(QStringLiteral("edPercent%1").arg(n));
        edit->resize(PercentEditWidth, edit->sizeHint().height());
        LevelChecks[size_t(n)] = box;
        LevelEdits[size_t(n)] = edit;
        slotGrid->SetCellControl(2 * (n % 4), n / 4, box);
        slotGrid->SetCellControl(2 * (n % 4) + 1, n / 4, edit);
        // n is captured by value, so each box reports its own slot.
        connect(box, &QCheckBox::clicked, this, [this, n] { LevelClicked(n); });
    }
    levelsLayout_ = new TGroupBoxlayout(this);
    levelsLayout_->SetGroupBox(LevelsGroupBox);
    levelsLayout_->Font = LevelsGroupBox->font();
    levelsLayout_->Item()->SetControl(slotPanel)->SetLayout(slotGrid);

    // Added after the calculation tab, the Alerts tab gets index 2.
    if (!alertKey_.empty())
        Alerts = AddAlertPage(*this, *ParamsPgControl, *pages_);

    Buttons = BuildDialogButtons(*this);
    // "Set as default" saves through SetAsDefault and leaves the dialog open.
    connect(Buttons.Default, &QPushButton::clicked, this, [this] { SetAsDefault(); });
    connect(WidthsComboBoxEx, &QComboBox::currentIndexChanged, this, [this] { WidthChanged(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { ChooseFont(); });
    // top_ is only built here; FinishLayout runs at the end of BuildLayout.
    top_ = BuildTopLayout(*this, ParamsPgControl, pages_, Buttons);
}

// The box is parented to the calculation tab and stays hidden unless BuildLayout places it. `flag`
// must outlive the dialog. LoadDefaults reads only the last key, while SaveDefaults writes every
// key.
TlayoutCheckBox* TFibonacciDialog::NewFlagBox(const char* name, bool& flag, std::vector<std::string> keys) {
    auto* box = new TlayoutCheckBox(calcPage_);
    box->setObjectName(QLatin1String(name));
    flags_.push_back({box, &flag, std::move(keys)});
    return box;
}

// Only pointers are kept. Without this call ReadLevels and WriteLevels do nothing, and object mode
// shows every slot unchecked.
void TFibonacciDialog::BindLevels(TChecks& checked, TPercents& percents) {
    levelChecks_ = &checked;
    levelPercents_ = &percents;
}

void TFibonacciDialog::ReadLevels(TChecks& checked, TPercents& percents) const {
    if (levelChecks_)
        checked = *levelChecks_;
    if (levelPercents_)
        percents = *levelPercents_;
}

void TFibonacciDialog::WriteLevels(const TChecks& checked, const TPercents& percents) {
    if (levelChecks_)
        *levelChecks_ = checked;
    if (levelPercents_)
        *levelPercents_ = percents;
}

// Hiding every direct check-box child first means a flag box that was created but not placed stays
// hidden. The slot boxes are children of the slot panel, not of the tab, so they are not affected.
// Row 0 holds the group box and the placed boxes fill rows 1 to n.
void TFibonacciDialog::BuildLayout(const std::vector<TlayoutCheckBox*>& placed) {
    auto* grid = new TgridLayout(this);
    grid->Host = pages_;
    grid->SetColCount(1);
    grid->SetRowCount(int(placed.size()) + 1);
    grid->VerticalGap = 5;
    grid->SetCellControl(0, 0, LevelsGroupBox);
    grid->Cells(0, 0)->SetLayout(levelsLayout_);
    for (QCheckBox* box : calcPage_->findChildren<TlayoutCheckBox*>(Qt::FindDirectChildrenOnly))
        box->hide();
    for (int r = 0; r < int(placed.size()); ++r) {
        placed[size_t(r)]->show();
        grid->SetCellControl(0, r + 1, placed[size_t(r)]);
        grid->Cells(0, r + 1)->HorizontalAlignment = 0;
        grid->Cells(0, r + 1)->Flags = 1;
    }
    pages_->AddPage(pages_, grid);
    // Laid out with their captions, measured again after every localisation.
    Localize();
    FinishLayout(top_);
}

// sampleFont_ is the value that OK and SaveDefaults write. The sample label shows it in the font's
// own colour.
void TFibonacciDialog::SetSampleFont(const TFontDesc& font) {
    sampleFont_ = font;
    LastPayFontPanel->setFont(ToQFont(font));
    QPalette palette = LastPayFontPanel->palette();
    palette.setColor(QPalette::WindowText, ToQColor(font.Color));
    LastPayFontPanel->setPalette(palette);
}

void TFibonacciDialog::LoadFromObject() {
    if (defaultsMode_) {
        LoadDefaults();
        return;
    }
    SelectWidth(*WidthsComboBoxEx, tool_.LineWidth);
    ColorBox->SetColor(ToQColor(tool_.GetColor()));
    SelectPenStyle(*PSComboBoxEx, int(tool_.PenStyle));
    SetSampleFont(tool_.Font);
    // The arrays start zeroed, so unbound levels show as unchecked and empty.
    TChecks checked{};
    TPercents percents{};
    ReadLevels(checked, percents);
    ShowLevels(checked, percents);
    for (const TFlag& f : flags_)
        f.Box->setChecked(*f.Flag);
    if (Alerts.Page)
        Alerts.Select(tool_.AlertMode);
}

// With no options the controls keep their constructed state.
void TFibonacciDialog::LoadDefaults() {
    if (!options_)
        return;
    TtreePrList& o = *options_;
    SelectWidth(*WidthsComboBoxEx, o.GetInt(Key(prefix_, "Width")));
    ColorBox->SetColor(ToQColor(o.GetColor(Key(prefix_, "Color"))));
    SelectPenStyle(*PSComboBoxEx, o.GetInt(Key(prefix_, "Style")));
    SetSampleFont(o.GetFont(Key(prefix_, "Font")));
    TChecks checked{};
    TPercents percents{};
    for (int n = 0; n < SlotCount; ++n) {
        // Any nonzero stored value counts as checked.
        checked[size_t(n)] = o.GetInt(Key(prefix_, "Checked", n)) != 0;
        percents[size_t(n)] = o.GetFloat(Key(prefix_, "Percent", n));
    }
    ShowLevels(checked, percents);
    for (const TFlag& f : flags_)
        if (!f.Keys.empty())
            f.Box->setChecked(OptionFlag(o, f.Keys.back().c_str()));
    if (Alerts.Page)
        Alerts.Select(o.GetInt(alertKey_));
}

void TFibonacciDialog::ShowLevels(const TChecks& checked, const TPercents& percents) {
    for (int n = 0; n < SlotCount; ++n) {
        LevelChecks[size_t(n)]->setChecked(checked[size_t(n)]);
        // An unchecked slot's stored percent is neither shown nor editable.
        LevelEdits[size_t(n)]->setText(checked[size_t(n)] ? ToQ(FloatToStr(percents[size_t(n)])) : QString());
        LevelEdits[size_t(n)]->setEnabled(checked[size_t(n)]);
    }
}

// Only a checked slot whose text parses overwrites its percent; every other slot keeps the value
// passed in.
void TFibonacciDialog::TakeLevels(TChecks& checked, TPercents& percents) const {
    for (int n = 0; n < SlotCount; ++n) {
        checked[size_t(n)] = LevelChecks[size_t(n)]->isChecked();
        double value = 0;
        if (checked[size_t(n)] && TryParseFloat(FromQ(LevelEdits[size_t(n)]->text().trimmed()), value))
            percents[size_t(n)] = value;
    }
}

// The order matters: the tool's current levels are read first, so an unchecked slot keeps its old
// percent (e.g. 61.8). ToolChanged runs after the fields and flags are written, so the
// recalculation uses the new values.
void TFibonacciDialog::ApplyToObject() {
    WriteLineLook(*ColorBox, *WidthsComboBoxEx, *PSComboBoxEx, tool_);
    tool_.Font = sampleFont_;
    TChecks checked{};
    TPercents percents{};
    ReadLevels(checked, percents);
    TakeLevels(checked, percents);
    WriteLevels(checked, percents);
    for (const TFlag& f : flags_)
        *f.Flag = f.Box->isChecked();
    ToolChanged();
    if (Alerts.Page)
        tool_.SetAlertMode(uint8_t(Alerts.Value()));
}

void TFibonacciDialog::SaveDefaults() {
    if (!options_)
        return;
    TtreePrList& o = *options_;
    SetEditedColor(o, Key(prefix_, "Color").c_str(), FromQColor(ColorBox->Color()));
    // The width is saved as list index plus one, so the first entry is stored as 1. The style is
    // saved only when one is selected.
    SetEditedInt(o, Key(prefix_, "Width").c_str(), WidthsComboBoxEx->currentIndex() + 1);
    if (PSComboBoxEx->currentIndex() >= 0)
        SetEditedInt(o, Key(prefix_, "Style").c_str(), PSComboBoxEx->currentIndex());
    // The font takes its current value at once, like the edited one.
    o.SetFont(Key(prefix_, "Font"), sampleFont_);
    SetEditedFont(o, Key(prefix_, "Font").c_str(), sampleFont_);
    TChecks checked{};
    TPercents percents{};
    TakeLevels(checked, percents);
    // A percent is written only for a checked slot; an unchecked slot's old percent stays in the
    // options.
    for (int n = 0; n < SlotCount; ++n) {
        SetEditedInt(o, Key(prefix_, "Checked", n).c_str(), checked[size_t(n)] ? 1 : 0);
        if (checked[size_t(n)])
            SetEditedFloat(o, Key(prefix_, "Percent", n).c_str(), percents[size_t(n)]);
    }
    for (const TFlag& f : flags_)
        for (const std::string& key : f.Keys)
            SetEditedFlag(o, key.c_str(), f.Box->isChecked());
    if (Alerts.Page)
        SetEditedInt(o, alertKey_.c_str(), Alerts.Value());
    ApplyEditedOptions(o);
    if (body_)
        body_->RepaintPanes();
}

void TFibonacciDialog::Localize() {
    // The dialog font is applied before the captions are set, so each self-sizing control measures
    // its caption in that font.
    ApplyDialogFont(this);
    LocalizeDialogButtons(Buttons);
    ColorBox->SetOtherCaption(Term("OtherBtnCaption", "Other"));
    ParamsPgControl->setTabText(0, Term(40166, "Drawing properties"));
    ParamsPgControl->setTabText(1, Term(40167, "Calc properties"));
    colorLabel_->SetCaption(Term(40168, "Color"));
    widthLabel_->SetCaption(Term(40169, "Line width"));
    styleLabel_->SetCaption(Term(40170, "Line style"));
    fontLabel_->SetCaption(Term(40171, "Font"));
    LevelsGroupBox->setTitle(Term(40172, "Line Percentage"));
    if (Alerts.Page)
        Alerts.Localize();
}

int TFibonacciDialog::Execute() {
    // The "Set as default" button is hidden in defaults mode. Captions are refreshed and the
    // layout redone on every run, before the modal loop.
    ShowDefaultButton(Buttons, !defaultsMode_);
    Localize();
    RelayoutKeepingMinimum(top_);
    return ShowModal();
}

void TFibonacciDialog::LevelClicked(int slot) {
    QLineEdit* edit = LevelEdits[size_t(slot)];
    if (!LevelChecks[size_t(slot)]->isChecked())
        edit->clear();
    edit->setEnabled(LevelChecks[size_t(slot)]->isChecked());
}

void TFibonacciDialog::WidthChanged() {
    // Pen style can be chosen only while the first width entry is selected.
    PSComboBoxEx->setEnabled(WidthsComboBoxEx->currentIndex() == 0);
}

void TFibonacciDialog::ChooseFont() {
    QFontDialog dialog(ToQFont(sampleFont_), this);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    // On cancel the sample font is unchanged. On accept the current font is passed as the base for
    // the conversion.
    if (dialog.exec() == QDialog::Accepted)
        SetSampleFont(FromQFont(dialog.selectedFont(), sampleFont_));
}

// Stops at the first checked slot whose trimmed text does not parse as a number. It brings the
// calculation tab forward, focuses that edit, warns, and sets focus again after the message box
// closes.
bool TFibonacciDialog::ValidateLevels() {
    for (int n = 0; n < SlotCount; ++n) {
        double value = 0;
        if (!LevelChecks[size_t(n)]->isChecked() ||
            TryParseFloat(FromQ(LevelEdits[size_t(n)]->text().trimmed()), value))
            continue;
        ParamsPgControl->setCurrentWidget(calcPage_);
        LevelEdits[size_t(n)]->setFocus();
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Korvane"), notNumberMessage_, QMessageBox::Ok, this);
        box.exec();
        LevelEdits[size_t(n)]->setFocus();
        return false;
    }
    return true;
}

void TFibonacciDialog::done(int result) {
    // HasTarget stays true, so OK always writes either the defaults or the tool once validation
    // passes. A failed validation keeps the dialog open.
    if (TakeEdits(result, {.DefaultsMode = defaultsMode_,
                           .Check = [this] { return ValidateLevels(); },
                           .SaveDefaults = [this] { SaveDefaults(); },
                           .WriteObject = [this] { ApplyToObject(); }}))
        TLayoutDialog::done(result);
}

void TFibonacciDialog::SetAsDefault() {
    // The levels are validated before asking, so nothing is confirmed that cannot be saved.
    if (!ValidateLevels() || !ConfirmNewDefaults(this))
        return;
    SaveDefaults();
    // Other windows are notified by the tool's class name once the options are saved. The tool
    // then stops using its own look.
    WindowManager().NotifyDefaultsChanged(ClassName());
    tool_.SetOwnLook(false);
    if (body_)
        body_->RepaintPanes();
}

} // namespace korvane

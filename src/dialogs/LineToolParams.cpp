/*
 * Shared base for the line-tool property dialogs. The constructor builds a drawing tab with the
 * labelled rows chosen by TLineToolRows and the ray check boxes. Position rows are built only
 * outside defaults mode. It also builds an alert tab with three radio buttons, and then the dialog
 * buttons. Subclasses fill the controls through ShowLook, ShowVertex and ShowDefaultLook, and read
 * them back through WriteLook, TypedPrice and TypedX. converter_ maps between axis x and time.
 * Execute localizes the dialog and shows it modally. done hands CheckEdits, SaveDefaults and the
 * subclass WriteObject to TakeEdits.
 */
#include "dialogs/LineToolParams.h"

#include "alerts/ui/LineLookControls.h"
#include "chart/BgWithAlert.h"
#include "chart/CandleView.h"
#include "chart/PropertyCorrector.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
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
#include "dialogs/OptionEdits.h"
#include "gridbase/GridFonts.h"
#include "settings/ProgramOptions.h"
#include "settings/TreePrList.h"
#include "shell/WindowManager.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>

#include <array>
#include <cmath>
#include <stdexcept>

namespace korvane {

namespace {

// Bounds both the run spin box range and the run check in CheckEdits.
constexpr int RunLimit = 1000;

// Created without a parent; the width is only an initial size, and the height comes from the
// edit's size hint.
QLineEdit* NewEdit(const char* name, int width) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->resize(width, edit->sizeHint().height());
    return edit;
}

template <class T> T* NewCaptioned(QWidget* parent, const char* name) {
    auto* control = new T(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

} // namespace

// For example, 1.23456 / 0.0001 ≈ 12345.6, which rounds to 12346, giving about 1.2346.
double RoundToTenThousandths(double price) {
    // nearbyint keeps the default rounding: ties to even.
    return std::nearbyint(price / 0.0001) * 0.0001;
}

// Accepts a four-digit year, then one- or two-digit month, day, hour, minute and second, with
// surrounding spaces allowed. The pattern is compiled once. If EncodeDateTime rejects the parts
// with std::invalid_argument, false is answered and value is left as it was.
bool ParseToolDate(const QString& text, TDateTime& value) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{4})/(\\d{1,2})/(\\d{1,2})\\s+(\\d{1,2}):(\\d{1,2}):(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    try {
        value = EncodeDateTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                               m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    } catch (const std::invalid_argument&) {
        return false;
    }
    return true;
}

TLineToolParams::TLineToolParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options, const char* name,
                                 const TLineToolRows& rows)
    : TLayoutDialog(nullptr), defaultsMode_(defaultsMode), rows_(rows), body_(defaultsMode ? nullptr : body),
      options_(options) {
    setObjectName(QLatin1String(name));
    // converter_ exists only when the body has a price pane; without it, ShowVertex shows time 0
    // and TypedX answers 0.
    if (body_)
        if (TGrFrame* pane = body_->GetPricePane())
            converter_ = std::make_unique<TPrimitivProtertyCorrector>(pane->GetGraphicsView());

    auto* pages = NewParamsPages(*this, ParamsPgControl);

    colorLabel_ = NewLayoutLabel("linecolorLabel");
    widthLabel_ = NewLayoutLabel("lineWidthLabel");
    styleLabel_ = NewLayoutLabel("lineStyleLabel");
    ColorBox = NewColorBox("ColorBox");
    WidthsComboBoxEx = NewWidthsList();
    PSComboBoxEx = NewPenStyleList();
    std::vector<TLabelledRow> labelled{
        {colorLabel_, ColorBox}, {widthLabel_, WidthsComboBoxEx}, {styleLabel_, PSComboBoxEx}};
    // The run row is built in both modes.
    if (rows.Run) {
        runLabel_ = NewLayoutLabel("RunLabel");
        RunSpinEdit = new QSpinBox;
        RunSpinEdit->setObjectName(QStringLiteral("RunSpinEdit"));
        RunSpinEdit->setRange(-RunLimit, RunLimit);
        RunSpinEdit->resize(90, RunSpinEdit->sizeHint().height());
        labelled.emplace_back(runLabel_, RunSpinEdit);
    }
    // Positions are the object's: defaults mode neither shows nor lays them out.
    if (!defaultsMode_) {
        if (rows.Rise) {
            riseLabel_ = NewLayoutLabel("RiseLabel");
            RiseEdit = NewEdit("RiseEdit", 90);
            labelled.emplace_back(riseLabel_, RiseEdit);
        }
        // A begin value or date row needs both Begin and its own flag.
        if (rows.Begin && rows.BeginValue) {
            beginValueLabel_ = NewLayoutLabel("BeginValueLabel");
            BeginValueEdit = NewEdit("BeginValueEdit", 90);
            labelled.emplace_back(beginValueLabel_, BeginValueEdit);
        }
        if (rows.Begin && rows.BeginDate) {
            beginDateLabel_ = NewLayoutLabel("BeginDateLabel");
            BeginDateEdit = NewEdit("BeginDateEdit", 120);
            labelled.emplace_back(beginDateLabel_, BeginDateEdit);
        }
        if (rows.End) {
            endValueLabel_ = NewLayoutLabel("EndValueLabel");
            endDateLabel_ = NewLayoutLabel("EndDateLabel");
            EndValueEdit = NewEdit("EndValueEdit", 90);
            EndDateEdit = NewEdit("EndDateEdit", 120);
            labelled.emplace_back(endValueLabel_, EndValueEdit);
            labelled.emplace_back(endDateLabel_, EndDateEdit);
        }
    }
    auto* drawing = new QWidget;
    drawing->setObjectName(QStringLiteral("CommonTabSheet"));
    ParamsPgControl->addTab(drawing, QString());
    TgridLayout* grid = BuildLabelledGrid(*this, drawing, labelled);
    // The ray check boxes below the labelled rows, in the label column.
    for (TlayoutCheckBox** box :
         {rows.ExtendBegin ? &ExtendBeginCheckBox : nullptr, rows.ExtendEnd ? &ExtendEndCheckBox : nullptr}) {
        if (!box)
            continue;
        *box = NewCaptioned<TlayoutCheckBox>(drawing, box == &ExtendBeginCheckBox ? "ExtendBeginCheckBox"
                                                                                  : "ExtendEndCheckBox");
        const int row = grid->RowCount();
        grid->SetRowCount(row + 1);
        grid->SetCellControl(0, row, *box);
        grid->Cells(0, row)->HorizontalAlignment = 0;
        grid->Cells(0, row)->Flags = 1;
    }
    grid->Host = pages;
    pages->AddPage(pages, grid);

    auto* alerts = new QWidget;
    alerts->setObjectName(QStringLiteral("AlertsTabSheet"));
    ParamsPgControl->addTab(alerts, QString());
    NoneAlertRadioButton = NewCaptioned<TlayoutRadioButton>(alerts, "NoneAlertRadioButton");
    IntrabarAlertRadioButton = NewCaptioned<TlayoutRadioButton>(alerts, "IntrabarAlertRadioButton");
    CloseAlertRadioButton = NewCaptioned<TlayoutRadioButton>(alerts, "CloseAlertRadioButton");
    auto* alertGrid = new TgridLayout(this);
    alertGrid->SetColCount(1);
    alertGrid->SetRowCount(3);
    alertGrid->HorizontalGap = 15;
    alertGrid->VerticalGap = 5;
    int row = 0;
    for (TlayoutRadioButton* b : {NoneAlertRadioButton, IntrabarAlertRadioButton, CloseAlertRadioButton}) {
        alertGrid->SetCellControl(0, row, b);
        alertGrid->Cells(0, row)->HorizontalAlignment = 0;
        alertGrid->Cells(0, row++)->Flags = 1;
    }
    alertGrid->Host = pages;
    pages->AddPage(pages, alertGrid);
    // None starts checked, so AlertValue answers 0 until ShowLook is called.
    NoneAlertRadioButton->setChecked(true);

    Buttons = BuildDialogButtons(*this);
    Buttons.Flow->Gap = 15;
    // Captions are set here, and again in Execute before LocalizeOwn and the relayout.
    Localize();

    connect(Buttons.Default, &QPushButton::clicked, this, [this] { SetAsDefault(); });
    // Width changes enable or disable the pen style list through WidthChanged.
    connect(WidthsComboBoxEx, &QComboBox::currentIndexChanged, this, [this] { WidthChanged(); });

    top_ = BuildTopLayout(*this, ParamsPgControl, pages, Buttons);
    FinishLayout(top_);
}

TLineToolParams::~TLineToolParams() = default;

void TLineToolParams::ShowLook(int width, int32_t color, int penStyle, int alertMode) {
    // A width above 5 selects nothing, which OK refuses.
    SelectWidth(*WidthsComboBoxEx, width);
    ColorBox->SetColor(ToQColor(color));
    SelectPenStyle(*PSComboBoxEx, penStyle);
    // With alertMode outside 0..2 all three buttons end up off, and AlertValue then answers 2,
    // because neither None nor Intrabar is checked.
    NoneAlertRadioButton->setChecked(alertMode == 0);
    IntrabarAlertRadioButton->setChecked(alertMode == 1);
    CloseAlertRadioButton->setChecked(alertMode == 2);
    if (alertMode < 0 || alertMode > 2) {
        // Exclusive buttons cannot all be off otherwise.
        NoneAlertRadioButton->setAutoExclusive(false);
        NoneAlertRadioButton->setChecked(false);
        NoneAlertRadioButton->setAutoExclusive(true);
    }
    // Called directly because no index-change signal fires when the selected width stays the same.
    WidthChanged();
}

// Either edit may be null. The price is shown rounded to ten-thousandths. The date uses the same
// shape that ParseToolDate reads back.
void TLineToolParams::ShowVertex(QLineEdit* value, QLineEdit* date, double price, double x) const {
    if (value)
        value->setText(ToQ(FloatToStr(RoundToTenThousandths(price))));
    if (date)
        date->setText(
            ToQ(FormatDateTime("yyyy/mm/dd hh:nn:ss", converter_ ? converter_->AxisToTime(x) : 0.0)));
}

void TLineToolParams::ShowDefaultLook(TtreePrList& options, const std::string& prefix, int alertMode) {
    ShowLook(options.GetInt(prefix + "Width"), options.GetColor(prefix + "Color"),
             options.GetInt(prefix + "PS"), alertMode);
}

// 0 for None, 1 for intra-bar, and 2 otherwise, which is also the answer when no button is
// checked.
int TLineToolParams::AlertValue() const {
    if (NoneAlertRadioButton->isChecked())
        return 0;
    return IntrabarAlertRadioButton->isChecked() ? 1 : 2;
}

void TLineToolParams::WriteLook(TBg& tool) const {
    WriteLineLook(*ColorBox, *WidthsComboBoxEx, *PSComboBoxEx, tool);
}

// styleSuffix lets a tool store its pen style under a key other than prefix + "PS". As in
// WriteDefaults, a missing style selection leaves that key untouched.
void TLineToolParams::WriteDefaultLook(TtreePrList& root, const std::string& prefix,
                                       const char* styleSuffix) const {
    SetEditedColor(root, (prefix + "Color").c_str(), FromQColor(ColorBox->Color()));
    SetEditedInt(root, (prefix + "Width").c_str(), WidthsComboBoxEx->currentIndex() + 1);
    if (PSComboBoxEx->currentIndex() >= 0)
        SetEditedInt(root, (prefix + styleSuffix).c_str(), PSComboBoxEx->currentIndex());
}

// The value starts at 0 and the result is rounded as ShowVertex rounds, so a typed 1.23456 reads
// back as about 1.2346.
double TLineToolParams::TypedPrice(const QLineEdit* edit) const {
    double value = 0;
    TryParseFloat(FloatTextWithPoint(edit->text().trimmed().toStdString()), value);
    return RoundToTenThousandths(value);
}

// An unparsable date leaves time at 0 before conversion; without a converter the answer is 0.
double TLineToolParams::TypedX(const QLineEdit* edit) const {
    TDateTime time = 0;
    ParseToolDate(edit->text(), time);
    return converter_ ? converter_->TimeToAxis(time) : 0.0;
}

void TLineToolParams::WidthChanged() {
    // Pen style can be chosen only at width index 0, that is, width 1.
    PSComboBoxEx->setEnabled(WidthsComboBoxEx->currentIndex() == 0);
}

void TLineToolParams::Localize() {
    ApplyDialogFont(this);
    LocalizeDialogButtons(Buttons);
    colorLabel_->SetCaption(Term("ObjParams.linecolorLabel.Caption", "Color "));
    styleLabel_->SetCaption(Term("ObjParams.lineStyleLabel.Caption", "Line Style"));
    widthLabel_->SetCaption(Term("ObjParams.lineWidthLabel.Caption", "Line Width"));
    ColorBox->SetOtherCaption(Term("OtherBtnCaption", "Other"));
    if (runLabel_)
        runLabel_->SetCaption(Term(40214, "Run"));
    if (riseLabel_)
        riseLabel_->SetCaption(Term(40215, "Rise"));
    if (beginValueLabel_)
        beginValueLabel_->SetCaption(Term(rows_.BeginValueTerm, rows_.BeginValueText));
    if (beginDateLabel_)
        beginDateLabel_->SetCaption(Term(rows_.BeginDateTerm, rows_.BeginDateText));
    if (endValueLabel_) {
        endValueLabel_->SetCaption(Term(40219, "End Value"));
        endDateLabel_->SetCaption(Term(40220, "End Date"));
    }
    if (ExtendBeginCheckBox)
        ExtendBeginCheckBox->SetCaption(Term(40183, "Extend begin"));
    if (ExtendEndCheckBox)
        ExtendEndCheckBox->SetCaption(Term(40184, "Extend end"));
    // The drawing tab keeps this fixed English text in both branches below.
    ParamsPgControl->setTabText(0, QStringLiteral("Drawing properties"));
    if (LocalizeAlerts) {
        ParamsPgControl->setTabText(1, Term(40177, "Alerts"));
        NoneAlertRadioButton->SetCaption(Term(40178, "None"));
        IntrabarAlertRadioButton->SetCaption(Term(40179, "Breakout intra-bar"));
        CloseAlertRadioButton->SetCaption(Term(40180, "Breakout on close"));
    } else {
        ParamsPgControl->setTabText(1, QStringLiteral("Alerts"));
        NoneAlertRadioButton->SetCaption(QStringLiteral("None"));
        IntrabarAlertRadioButton->SetCaption(QStringLiteral("Breakout intra-bar"));
        CloseAlertRadioButton->SetCaption(QStringLiteral("Breakout on close"));
    }
}

int TLineToolParams::Execute() {
    // The default button is hidden in defaults mode, where OK already writes the defaults.
    ShowDefaultButton(Buttons, !defaultsMode_);
    Localize();
    LocalizeOwn();
    // The layout is redone after the captions change, keeping the minimum size.
    RelayoutKeepingMinimum(top_);
    return ShowModal();
}

// Answers false so that CheckEdits can return the call directly; the warning is titled with the
// dialog's window title.
bool TLineToolParams::Refuse(QWidget* control, const QString& message) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box.exec();
    control->setFocus();
    return false;
}

bool TLineToolParams::CheckEdits() {
    // Index -1 means no width is selected, for example after ShowLook was given a width above 5.
    if (WidthsComboBoxEx->currentIndex() < 0)
        return Refuse(WidthsComboBoxEx, Term("badLineWidthError", "Line width must be in 0..10"));
    if (RunSpinEdit) {
        bool ok = false;
        // cleanText drops any prefix or suffix; text that does not convert to an int is refused
        // like an out-of-range run.
        const int run = RunSpinEdit->cleanText().trimmed().toInt(&ok);
        if (!ok || run < -RunLimit || run > RunLimit)
            return Refuse(RunSpinEdit, Term(60013, "Enter value between -1000..1000"));
    }
    const QString valueMessage = Term("badValueError", "Enter valid value");
    const QString dateMessage = Term("badDateError", "Enter valid date. Date format: yyyy/mm/dd hh:nn:ss");
    double number = 0;
    TDateTime date = 0;
    // ValuesBeforeDates sets the order in which edits are checked, so the first bad edit in that
    // order takes the focus. Edits that were never built are null and skipped.
    const std::array<QLineEdit*, 5> order =
        ValuesBeforeDates() ? std::array{RiseEdit, BeginValueEdit, EndValueEdit, BeginDateEdit, EndDateEdit}
                            : std::array{RiseEdit, BeginValueEdit, BeginDateEdit, EndValueEdit, EndDateEdit};
    for (QLineEdit* edit : order) {
        if (!edit)
            continue;
        const bool isDate = edit == BeginDateEdit || edit == EndDateEdit;
        if (isDate && !ParseToolDate(edit->text(), date))
            return Refuse(edit, dateMessage);
        if (!isDate && !TryParseFloat(FloatTextWithPoint(edit->text().trimmed().toStdString()), number))
            return Refuse(edit, valueMessage);
    }
    return true;
}

void TLineToolParams::done(int result) {
    // TakeEdits is told the mode, whether there is an object, and the callbacks; the dialog closes
    // only when it answers true.
    if (TakeEdits(result, {.DefaultsMode = defaultsMode_,
                           .HasTarget = object_ != nullptr,
                           .Check = [this] { return CheckEdits(); },
                           .SaveDefaults = [this] { SaveDefaults(); },
                           .WriteObject = [this] { WriteObject(); }}))
        TLayoutDialog::done(result);
}

void TLineToolParams::SaveDefaults() {
    // Without options nothing is written.
    if (!options_)
        return;
    WriteDefaults(*options_);
    // The subclass writes its keys first, and ApplyEditedOptions then applies the edited tree.
    ApplyEditedOptions(*options_);
    if (body_)
        body_->RefreshDefault();
}

void TLineToolParams::SetAsDefault() {
    // If the user does not confirm, nothing is written or notified.
    if (!ConfirmNewDefaults(this))
        return;
    SaveDefaults();
    // The notice names the tool's class, for example "TOrtLine" for the horizontal line.
    WindowManager().NotifyDefaultsChanged(ClassName());
    if (object_)
        object_->SetOwnLook(false);
    if (body_)
        body_->RefreshDefault();
}

} // namespace korvane

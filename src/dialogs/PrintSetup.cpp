/*
 * Edits the print page setup: four margins, the printed header's font and two print effects, read
 * from and written to the program options. Execute sets the captions, loads the options and runs
 * the modal loop. Margins are stored in centimetres and converted to the unit chosen in the combo
 * box, both on loading and whenever the unit changes; shownUnit_ records which unit the edit texts
 * are in. A margin edit is checked for a number when it loses the focus, and OK checks every
 * number, then every margin against its option's bounds, before anything is written back.
 * refusing_ keeps the checks from firing again while a warning is up.
 */
#include "dialogs/PrintSetup.h"

#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/DialogPages.h"
#include "dialogs/FontSampleRow.h"
#include "dialogs/OptionEdits.h"
#include "settings/ProgramOptions.h"
#include "settings/Prop.h"
#include "settings/TreePrList.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>

namespace korvane {

namespace {

// Margins are stored in centimetres; dividing by this gives inches, so a stored 2.54 shows as
// 1.00.
constexpr double CmPerInch = 2.54;
// Option names of the margins, in the order of MarginEdits and marginLabels_: top, bottom, left,
// right.
const char* const MarginKeys[] = {"topMargin", "bottomMargin", "leftMargin", "rightMargin"};

// True only when the trimmed text parses as a number. CheckMarginRange and the write loop in done
// ignore the result, because done runs them only after every edit has passed CheckNumber.
bool ParseMargin(const QLineEdit& edit, double& value) {
    return TryParseFloat(edit.text().trimmed().toStdString(), value);
}

} // namespace

std::string FormatMargin(double value) {
    return FormatFixed(value, 2, 2);
}

TPrintSetupF::TPrintSetupF(TProgramOptions& options, QWidget* owner)
    : TLayoutDialog(owner), options_(options) {
    setObjectName(QStringLiteral("PrintSetupF"));
    // Two empty items, index 0 inches and 1 centimetres; Localize gives them their texts.
    UnitsComboBox = new QComboBox;
    UnitsComboBox->setObjectName(QStringLiteral("UnitsComboBox"));
    UnitsComboBox->addItems({QString(), QString()});
    UnitsComboBox->setMaximumSize(130, 25);
    const char* edits[] = {"topMaskEdit", "bottomMaskEdit", "leftMaskEdit", "rightMaskEdit"};
    const char* labels[] = {"TopLabel", "BottomLabel", "LeftLabel", "RightLabel"};
    for (size_t i = 0; i < MarginEdits.size(); ++i) {
        MarginEdits[i] = new QLineEdit;
        MarginEdits[i]->setObjectName(QLatin1String(edits[i]));
        MarginEdits[i]->setMaximumWidth(80);
        // The dialog filters the edits' events so that eventFilter can check a margin when its
        // edit loses the focus.
        MarginEdits[i]->installEventFilter(this);
        marginLabels_[i] = NewLayoutLabel(labels[i]);
    }
    unitsLabel_ = NewLayoutLabel("UnitsLabel");
    marginsHeading_ = NewLayoutLabel("PageMarginsGroupBox");
    titleHeading_ = NewLayoutLabel("TitleGroupBox");
    fontLabel_ = NewLayoutLabel("FontLabel");
    effectsHeading_ = NewLayoutLabel("EffectsGroupBox");
    FontPanel = new TFontSampleRow;
    FontPanel->setObjectName(QStringLiteral("fntPanel"));
    FontPanel->ChooseButton->setObjectName(QStringLiteral("FontSpeedButton"));
    FontPanel->Sample->setMaximumSize(100, 50);
    WBCheckBox = new TlayoutCheckBox;
    WBCheckBox->setObjectName(QStringLiteral("WBCheckBox"));
    BorWCheckBox = new TlayoutCheckBox;
    BorWCheckBox->setObjectName(QStringLiteral("BorWCheckBox"));
    for (TlayoutCheckBox* box : {WBCheckBox, BorWCheckBox})
        box->resize(0, box->sizeHint().height()); // as wide as its caption, once it has one

    Buttons = BuildDialogButtons(*this);
    ShowDefaultButton(Buttons, false);
    // Localize runs before BuildGridDialog, so the labels already carry their captions when the
    // rows are laid out.
    Localize();
    const std::vector<TLabelledRow> rows{{unitsLabel_, UnitsComboBox},
                                         {marginsHeading_, nullptr},
                                         {marginLabels_[0], MarginEdits[0]},
                                         {marginLabels_[1], MarginEdits[1]},
                                         {marginLabels_[2], MarginEdits[2]},
                                         {marginLabels_[3], MarginEdits[3]},
                                         {titleHeading_, nullptr},
                                         {fontLabel_, FontPanel},
                                         {effectsHeading_, nullptr},
                                         {WBCheckBox, nullptr},
                                         {BorWCheckBox, nullptr}};
    top_ = BuildGridDialog(*this, rows, Buttons);
    FinishLayout(top_);
    // Connected last, after the items exist, so filling the combo box while building the dialog
    // never reaches UnitChanged.
    connect(UnitsComboBox, &QComboBox::currentIndexChanged, this, [this] { UnitChanged(); });
}

void TPrintSetupF::Localize() {
    ApplyDialogFont(this);
    LocalizeDialogButtons(Buttons);
    setWindowTitle(Term(20038, "Page setup"));
    unitsLabel_->SetCaption(Term("PrintSetupF.UnitsLabel.Caption", "Units"));
    {
        // Blocked so that retitling the items on a later Execute cannot run UnitChanged.
        const QSignalBlocker quiet(UnitsComboBox);
        UnitsComboBox->setItemText(0, Term("uInches", "uInches"));
        UnitsComboBox->setItemText(1, Term("uCentimeters", "uCentimeters"));
    }
    marginsHeading_->SetCaption(Term("PrintSetupF.PageMarginsGroupBox.Caption", "Page Margins:"));
    marginLabels_[0]->SetCaption(Term("PrintSetupF.TopLabel.Caption", "Top"));
    marginLabels_[1]->SetCaption(Term("PrintSetupF.BottomLabel.Caption", "Bottom"));
    marginLabels_[2]->SetCaption(Term("PrintSetupF.LeftLabel.Caption", "Left"));
    marginLabels_[3]->SetCaption(Term("PrintSetupF.RightLabel.Caption", "Right"));
    titleHeading_->SetCaption(Term("PrintSetupF.TitleGroupBox.Caption", "Title"));
    fontLabel_->SetCaption(Term("PrintSetupF.FontLabel.Caption", "Font"));
    effectsHeading_->SetCaption(Term("PrintSetupF.EffectsGroupBox.Caption", "Effects:"));
    WBCheckBox->SetCaption(Term("PrintSetupF.WBCheckBox.Caption", "White background"));
    BorWCheckBox->SetCaption(Term("PrintSetupF.BorWCheckBox.Caption", "Black or White print"));
}

bool TPrintSetupF::Inches() const {
    // Any index but 1, including -1 with nothing chosen, counts as inches.
    return UnitsComboBox->currentIndex() != 1;
}

void TPrintSetupF::LoadOptions() {
    {
        const QSignalBlocker quiet(UnitsComboBox);
        // A nonzero MarginUnit selects centimetres. Signals are blocked so that UnitChanged does
        // not convert the edits' old texts; shownUnit_ is then set by hand to the loaded unit.
        UnitsComboBox->setCurrentIndex(options_.GetInt("MarginUnit") != 0 ? 1 : 0);
    }
    shownUnit_ = UnitsComboBox->currentIndex();
    for (size_t i = 0; i < MarginEdits.size(); ++i) {
        const double cm = options_.GetFloat(MarginKeys[i]);
        // The options hold centimetres; in inches a stored 2.54 is shown as 1.00.
        MarginEdits[i]->setText(QString::fromStdString(FormatMargin(Inches() ? cm / CmPerInch : cm)));
    }
    FontPanel->SetFont(options_.GetFont("chartPrHeaderFont"));
    WBCheckBox->setChecked(options_.GetBool("whiteBackGround"));
    BorWCheckBox->setChecked(options_.GetBool("BlackOrWhitePrint"));
}

int TPrintSetupF::Execute() {
    Localize();
    LoadOptions();
    // Localize may have changed the caption widths, so the layout is measured again before the
    // dialog is shown.
    RelayoutKeepingMinimum(top_);
    return ShowModal();
}

void TPrintSetupF::UnitChanged() {
    // A signal that reports the unit the texts are already in changes nothing, so the margins are
    // never converted twice.
    if (UnitsComboBox->currentIndex() == shownUnit_)
        return;
    shownUnit_ = UnitsComboBox->currentIndex();
    // Switching to inches multiplies by 1/2.54 and switching to centimetres by 2.54, so "1.00" in
    // inches becomes "2.54" in centimetres. An edit whose text does not parse keeps it unchanged.
    const double factor = Inches() ? 1 / CmPerInch : CmPerInch;
    for (QLineEdit* edit : MarginEdits) {
        double value = 0;
        if (ParseMargin(*edit, value))
            edit->setText(QString::fromStdString(FormatMargin(value * factor)));
    }
}

void TPrintSetupF::Refuse(QLineEdit& edit, const QString& message) {
    // The edit loses the focus to the message box; refusing_ makes eventFilter skip that
    // focus-out, so no second warning opens. It is cleared only after the focus is back on the
    // edit.
    refusing_ = true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Korvane"), message, QMessageBox::Ok, this);
    box.exec();
    edit.setFocus();
    refusing_ = false;
}

bool TPrintSetupF::CheckNumber(QLineEdit& edit) {
    double value = 0;
    if (ParseMargin(edit, value))
        return true;
    // False lets done stop before any value is written.
    Refuse(edit, Term("notNumberErrorMsg", "Pleas enter number"));
    return false;
}

bool TPrintSetupF::CheckMarginRange(QLineEdit& edit, const char* key) {
    // Bounds are in centimetres: 0 to 5 when the option tree has no margin definition under the
    // key.
    double minimum = 0, maximum = 5;
    if (TtreePrList* node = options_.OptionTree().FindByName(key))
        if (const auto* margin = dynamic_cast<const TmarginDef*>(node->Property())) {
            minimum = margin->Min;
            maximum = margin->Max;
        }
    // The bounds are converted into the shown unit, so 0..5 cm becomes 0..1.9685 in, shown in the
    // message through FormatMargin.
    if (Inches()) {
        minimum /= CmPerInch;
        maximum /= CmPerInch;
    }
    double value = 0;
    ParseMargin(edit, value);
    // Both bounds are inclusive.
    if (value >= minimum && value <= maximum)
        return true;
    // Cleared so that variables of an earlier refusal do not linger; %range% in the term is
    // replaced by "min...max".
    parser_.Clear();
    parser_.AddVar("range", FormatMargin(minimum) + "..." + FormatMargin(maximum));
    const std::string text = Term("notInRangeValue", "Value mast be in %range%").toStdString();
    Refuse(edit, QString::fromStdString(parser_.Substitute(text)));
    return false;
}

bool TPrintSetupF::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a margin edit checks its number; the message box taking the focus is no leaving.
    if (event->type() == QEvent::FocusOut && !refusing_)
        for (QLineEdit* edit : MarginEdits)
            if (watched == edit && result() == mrNone) {
                CheckNumber(*edit);
                break;
            }
    // The event always goes on to the base filter; the check never swallows it.
    return TLayoutDialog::eventFilter(watched, event);
}

void TPrintSetupF::done(int result) {
    // On OK every edit is checked as a number before any range check, and the first refusal
    // returns without closing. Any other result closes with no checks and nothing written.
    if (result == mrOk) {
        for (QLineEdit* edit : MarginEdits)
            if (!CheckNumber(*edit))
                return;
        for (size_t i = 0; i < MarginEdits.size(); ++i)
            if (!CheckMarginRange(*MarginEdits[i], MarginKeys[i]))
                return;
        TtreePrList& tree = options_.OptionTree();
        for (size_t i = 0; i < MarginEdits.size(); ++i) {
            double value = 0;
            ParseMargin(*MarginEdits[i], value);
            // Written back in centimetres, so 1.00 inch is stored as 2.54.
            SetEditedFloat(tree, MarginKeys[i], Inches() ? value * CmPerInch : value);
        }
        // The combo index is stored as is, 0 inches or 1 centimetres, which LoadOptions reads back
        // as nonzero for centimetres.
        options_.SetInt("MarginUnit", UnitsComboBox->currentIndex());
        // Runs after the four margins are set as edits in the tree, and before
        // ApplyToDrawingGlobals at the end.
        tree.ApplyEdits();
        tree.SetFont("chartPrHeaderFont", FontPanel->Font());
        options_.SetBool("whiteBackGround", WBCheckBox->isChecked());
        options_.SetBool("BlackOrWhitePrint", BorWCheckBox->isChecked());
        // Runs last, so the drawing globals come from the values just written.
        options_.ApplyToDrawingGlobals();
    }
    TLayoutDialog::done(result);
}

int ShowPrintSetup(TProgramOptions& options) {
    // The dialog lives on the stack and is freed when the modal loop returns.
    TPrintSetupF dialog(options);
    return dialog.Execute();
}

} // namespace korvane

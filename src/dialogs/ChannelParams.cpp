/*
 * Edits a deviation channel's properties for three families that share this class and differ only
 * by a row of the text table: class name, option key prefix, alert key and term numbers. The
 * family's own controls are made before the regression-line base, which takes their rows, and an
 * alerts page follows. A show function builds the dialog on the stack, fills the price list, loads
 * the line and runs it modally. Loading and saving go to the options tree in defaults mode,
 * otherwise to the channel, and every close waits for valid units.
 */
#include "dialogs/ChannelParams.h"

#include "chart/DeviationChannels.h"
#include "core/NumberText.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/OptionEdits.h"
#include "settings/TreePrList.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>

namespace korvane {

namespace {

// Per-family texts: Prefix feeds Key and FamilyKeysOf, AlertKey is a whole options key, and the
// term numbers serve Localize; the Raff row leaves out the units texts, which only the units
// controls use.
struct TFamilyText {
    const char* ClassName;
    const char* Prefix;
    const char* AlertKey;
    int CaptionTerm;
    const char* Caption;
    int FirstTerm; // of the pages, labels and the units label, in their order
    const char* UnitsCaption;
    int UnitsMessageTerm;
};

// Indexes by the enumerator's value, so the rows must keep the order StandardDeviation,
// StandardError, Raff.
const TFamilyText& Text(TChannelParams::TFamily family) {
    static const TFamilyText texts[] = {
        {"TStandardDeviationChannel", "stdDevChannels", "alertStdDevChannel", 40187,
         "Standard deviation channels properties", 40189, "Standard deviations", 40188},
        {"TStandardErrorChannel", "stdErrChannels", "alertStdErrChannel", 40198,
         "Standard error channels properties", 40200, "Standard errors", 40199},
        {"TRaffRegressionChannel", "raffRegrChannels", "alertRalfRegrChannel", 40212,
         "Raff regression channels properties", 40200, nullptr, 0},
    };
    return texts[int(family)];
}

bool HasUnits(TChannelParams::TFamily family) {
    return family != TChannelParams::TFamily::Raff;
}

// E.g. prefix "stdDevChannels" gives stdDevChannelsColor, stdDevChannelsWidth, stdDevChannelsStyle
// and stdDevChannelsPriceField.
TRegrLParams::TLookKeys FamilyKeysOf(TChannelParams::TFamily family) {
    const std::string p = Text(family).Prefix;
    return {p + "Color", p + "Width", p + "Style", p + "PriceField"};
}

QCheckBox* NewCheckBox(const char* name) {
    auto* box = new QCheckBox;
    box->setObjectName(QLatin1String(name));
    box->resize(box->sizeHint());
    return box;
}

} // namespace

// Delegates so the controls exist before the base constructor, which takes their rows; the same
// TControls then fills the public pointers and controls_.
TChannelParams::TChannelParams(TFamily family, bool defaultsMode, TGrFrame* pane, TtreePrList* options)
    : TChannelParams(family, defaultsMode, pane, options, NewControls(HasUnits(family))) {}

TChannelParams::TChannelParams(TFamily family, bool defaultsMode, TGrFrame* pane, TtreePrList* options,
                               TControls controls)
    : TRegrLParams(defaultsMode, pane, options, Rows(controls), Text(family).ClassName, FamilyKeysOf(family)),
      ExtendLeftCheckBox(controls.Left), ExtendRightCheckBox(controls.Right), UnitsEdit(controls.Units),
      family_(family), controls_(controls) {
    setObjectName(QStringLiteral("ChannelParams"));
    // Names pair with AlertButtons by index, so alert mode 0, 1 or 2 is the index of its button.
    const char* names[] = {"NoneRadioButton", "IntraBarRadioButton", "OnCloseRadioButton"};
    std::vector<QWidget*> alerts;
    for (size_t i = 0; i < AlertButtons.size(); ++i) {
        AlertButtons[i] = new TlayoutRadioButton;
        AlertButtons[i]->setObjectName(QLatin1String(names[i]));
        AlertButtons[i]->resize(0, 0); // measured with its caption

        alerts.push_back(AlertButtons[i]);
    }
    AlertButtons[0]->setChecked(true);
    // The alerts page is added after the two tabs Localize names 0 and 1, so it becomes tab 2.
    AddColumnPage(*this, *ParamsPgControl, *pages_, "AlertsTabSheet", alerts);
    // Captions come before the relayout so the zero-sized labels and buttons are measured with
    // their text.
    Localize();
    RelayoutKeepingMinimum(top_);
}

// Units and UnitsLabel stay null when units is false, as in the Raff family; every later use tests
// for that.
TChannelParams::TControls TChannelParams::NewControls(bool units) {
    TControls c{NewLayoutLabel("ExtendLeftLabel"),
                NewCheckBox("ExtendLeftCheckBox"),
                NewLayoutLabel("ExtendRightLabel"),
                NewCheckBox("ExtendRightCheckBox"),
                nullptr,
                nullptr};
    if (units)
        c.UnitsLabel = NewLayoutLabel("UnitsLabel");
    // Small until their captions come: the line dialog lays itself out before that.
    for (TlayoutLabel* label : {c.LeftLabel, c.RightLabel, c.UnitsLabel})
        if (label)
            label->resize(0, 0);
    if (units) {
        c.Units = new QLineEdit;
        c.Units->setObjectName(QStringLiteral("UnitsEdit"));
        c.Units->resize(100, c.Units->sizeHint().height());
    }
    return c;
}

// Extend left, extend right, then units only when the edit exists: two rows for Raff, three
// otherwise.
std::vector<TLabelledRow> TChannelParams::Rows(const TControls& c) {
    std::vector<TLabelledRow> rows{{c.LeftLabel, c.Left}, {c.RightLabel, c.Right}};
    if (c.Units)
        rows.emplace_back(c.UnitsLabel, c.Units);
    return rows;
}

std::string TChannelParams::Key(const char* suffix) const {
    return std::string(Text(family_).Prefix) + suffix;
}

std::vector<const char*> TChannelParams::PriceNames() const {
    return {"Close", "Open", "Low", "High", "Typical", "Median", "haClose", "haOpen", "haLow", "haHigh"};
}

// Without a deviation channel or options, no rays, units 1 and alert None are shown; defaults mode
// with no options tree falls through to the line.
void TChannelParams::LoadFromLine(TRegrLine* line) {
    TRegrLParams::LoadFromLine(line);
    bool left = false, right = false;
    double units = 1.0;
    int alert = 0;
    if (defaultsMode_ && options_) {
        left = options_->GetInt(Key("ExtendLeft")) != 0;
        right = options_->GetInt(Key("ExtendRight")) != 0;
        if (UnitsEdit)
            units = options_->GetFloat(Key("Units"));
        alert = options_->GetInt(Text(family_).AlertKey);
    } else if (auto* channel = dynamic_cast<TBaseDeviationChannel*>(line)) {
        // The earlier vertex is the left one.
        left = channel->Ray0;
        right = channel->Ray1;
        units = channel->Units;
        alert = channel->AlertMode;
    }
    ExtendLeftCheckBox->setChecked(left);
    ExtendRightCheckBox->setChecked(right);
    if (UnitsEdit)
        UnitsEdit->setText(QString::number(units, 'g', 15));
    // A mode outside the three checks none.
    for (TlayoutRadioButton* button : AlertButtons)
        button->setAutoExclusive(false);
    for (size_t i = 0; i < AlertButtons.size(); ++i)
        AlertButtons[i]->setChecked(int(i) == alert);
    for (TlayoutRadioButton* button : AlertButtons)
        button->setAutoExclusive(true);
}

// Bounds are inclusive on the trimmed text: " 2 " and 100 pass, 0.005 and 150 are refused.
bool TChannelParams::ValidateUnits() {
    if (!UnitsEdit)
        return true;
    double value = 0;
    if (TryParseFloat(UnitsEdit->text().trimmed().toStdString(), value) && value >= 0.01 && value <= 100)
        return true;
    const TFamilyText& t = Text(family_);
    QMessageBox box(QMessageBox::NoIcon, windowTitle(),
                    Term(t.UnitsMessageTerm, "Please enter a number between 0.01 and 100"), QMessageBox::Ok,
                    this);
    box.exec();
    UnitsEdit->setFocus();
    return false;
}

void TChannelParams::done(int result) {
    if (ValidateUnits())
        TRegrLParams::done(result);
}

// The first checked index, or 0, the None mode, when a mode outside the three left all unchecked.
int TChannelParams::CheckedAlert() const {
    for (size_t i = 0; i < AlertButtons.size(); ++i)
        if (AlertButtons[i]->isChecked())
            return int(i);
    return 0;
}

// Lines that are not deviation channels get only the base's look.
void TChannelParams::ApplyToLine() {
    TRegrLParams::ApplyToLine();
    auto* channel = dynamic_cast<TBaseDeviationChannel*>(line_);
    if (!channel)
        return;
    channel->Ray0 = ExtendLeftCheckBox->isChecked();
    channel->Ray1 = ExtendRightCheckBox->isChecked();
    double units = 0;
    // Unparsable text leaves the channel's units unchanged, and the Raff dialog never touches
    // them.
    if (UnitsEdit && TryParseFloat(UnitsEdit->text().trimmed().toStdString(), units))
        channel->Units = units;
    channel->SetAlertMode(uint8_t(CheckedAlert()));
}

// Same keys LoadFromLine reads in defaults mode, rays as 1 or 0 and the alert under the family's
// own alert key.
void TChannelParams::WriteDefaults(TtreePrList& root) {
    TRegrLParams::WriteDefaults(root);
    SetEditedInt(root, Key("ExtendLeft").c_str(), ExtendLeftCheckBox->isChecked() ? 1 : 0);
    SetEditedInt(root, Key("ExtendRight").c_str(), ExtendRightCheckBox->isChecked() ? 1 : 0);
    double units = 0;
    if (UnitsEdit && TryParseFloat(UnitsEdit->text().trimmed().toStdString(), units))
        SetEditedFloat(root, Key("Units").c_str(), units);
    SetEditedInt(root, Text(family_).AlertKey, CheckedAlert());
}

// Invalid units show their message and skip the confirmation.
bool TChannelParams::ReadyForDefaults() {
    return ValidateUnits() &&
           ConfirmNewDefaults(this, "Do you really want to use these properties by default");
}

// Family terms count up from FirstTerm: tabs at n and n+1, then price, style, width, colour, both
// extend labels and units at n+8, e.g. 40197 for StandardDeviation.
void TChannelParams::Localize() {
    TRegrLParams::Localize();
    const TFamilyText& t = Text(family_);
    const int n = t.FirstTerm;
    ParamsPgControl->setTabText(0, Term(n, "Drawing properties"));
    ParamsPgControl->setTabText(1, Term(n + 1, "Calc properties"));
    priceLabel_->SetCaption(Term(n + 2, "Price"));
    styleLabel_->SetCaption(Term(n + 3, "Line style"));
    widthLabel_->SetCaption(Term(n + 4, "Line width"));
    colorLabel_->SetCaption(Term(n + 5, "Color"));
    controls_.LeftLabel->SetCaption(Term(n + 6, "Extend left"));
    controls_.RightLabel->SetCaption(Term(n + 7, "Extend right"));
    if (controls_.UnitsLabel)
        controls_.UnitsLabel->SetCaption(Term(n + 8, t.UnitsCaption));
    setWindowTitle(Term(t.CaptionTerm, t.Caption));
    // The alert texts use the same terms in every family.
    ParamsPgControl->setTabText(2, Term(40177, "Alerts"));
    AlertButtons[0]->SetCaption(Term(40178, "None"));
    AlertButtons[1]->SetCaption(Term(40179, "Breakout intra-bar"));
    AlertButtons[2]->SetCaption(Term(40180, "Breakout on close"));
}

namespace {

// The stack-built dialog is freed once the modal result returns.
int ShowChannelParams(TChannelParams::TFamily family, bool defaultsMode, TGrFrame* pane,
                      TBaseDeviationChannel* channel, TtreePrList* options) {
    TChannelParams dialog(family, defaultsMode, pane, options);
    dialog.FillPriceList();
    dialog.LoadFromLine(channel);
    return dialog.Execute();
}

} // namespace

int ShowStdDevChannelsParams(bool defaultsMode, TGrFrame* pane, TBaseDeviationChannel* channel,
                             TtreePrList* options) {
    return ShowChannelParams(TChannelParams::TFamily::StandardDeviation, defaultsMode, pane, channel,
                             options);
}

int ShowStdErrChannelsParams(bool defaultsMode, TGrFrame* pane, TBaseDeviationChannel* channel,
                             TtreePrList* options) {
    return ShowChannelParams(TChannelParams::TFamily::StandardError, defaultsMode, pane, channel, options);
}

int ShowRaffRegrChannelsParams(bool defaultsMode, TGrFrame* pane, TBaseDeviationChannel* channel,
                               TtreePrList* options) {
    return ShowChannelParams(TChannelParams::TFamily::Raff, defaultsMode, pane, channel, options);
}

} // namespace korvane

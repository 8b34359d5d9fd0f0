/*
 * A modal indicator-order dialog. The trader picks one of the opening's indicators and one of its
 * orderable outputs, sets a level and a range, and chooses accounts and amounts; OK turns these
 * into drafts handed to the intake. The constructor lays out a two-column grid whose rows follow
 * IndicatorOrderRow and wires each field to its handler. Execute localises, reloads the account
 * grid and calls FormShow, which resets every field from the opening before the modal loop. A
 * TPAMAmountField ties the amount field, the PAM check box and the account grid together, and
 * OkClick reads the fields again instead of relying on the live handlers.
 */
#include "orders/ui/IndicatorsOrderWin.h"

#include "core/Dictionary.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/DialogFont.h"
#include "core/ui/DialogPlacement.h"
#include "core/ui/GridLayout.h"
#include "core/ui/QtText.h"
#include "core/ui/QuestionDialogs.h"
#include "core/ui/SelfSizingControls.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/RateFormat.h"
#include "orders/NewPositionOrder.h"
#include "orders/ui/InputAmountByAccountGrFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

#include <stdexcept>

namespace korvane {

namespace {

// Fixed widths in pixels for the edit fields and for the two combo boxes.
constexpr int IndicatorOrderEditWidth = 110;
constexpr int IndicatorOrderComboWidth = 180;

// Rows of the entry grid.
struct IndicatorOrderRow {
    // Grid row indices from top to bottom; Count is the number of rows and sizes the grid in the
    // constructor.
    enum { Rate, Indicator, Output, Volume, Range, PAM, Account, Total, Count };
};

} // namespace

TIndicatorsOrderWin::TIndicatorsOrderWin(const TIndicatorOrderOpening& opening, IIndicatorOrderIntake& intake,
                                         QWidget* owner)
    : TOrderDialogBase(owner, true, 2, IndicatorOrderRow::Count, 15, 5), opening_(opening), intake_(intake) {
    setObjectName(QStringLiteral("TIndicatorsOrderWin"));
    AddLabel("RateLabel", 0, IndicatorOrderRow::Rate);
    Rate_Edit = static_cast<TCurrencyMaskEditACT*>(
        AddEdit(new TCurrencyMaskEditACT, "Rate_Edit", 1, IndicatorOrderRow::Rate, IndicatorOrderEditWidth));
    // Up to four digits before the point in the level; FormShow sets the decimals per opening.
    Rate_Edit->SetBeforePoint(4);
    AddLabel("IndicatorLabel", 0, IndicatorOrderRow::Indicator);
    AddLabel("IndicatorVarLabel", 0, IndicatorOrderRow::Output);
    // Builds a combo in column 1 of the given row, with its cell alignment set the same way as the
    // check box and account grid below.
    auto combo = [this](const char* name, int row) {
        auto* box = new QComboBox(MPanel);
        box->setObjectName(QString::fromLatin1(name));
        box->resize(IndicatorOrderComboWidth, box->sizeHint().height());
        Grid->SetCellControl(1, row, box);
        Grid->Cells(1, row)->HorizontalAlignment = 0;
        return box;
    };
    IndicatorComboBox = combo("IndicatorComboBox", IndicatorOrderRow::Indicator);
    IndicatorVarComboBox = combo("IndicatorVarComboBox", IndicatorOrderRow::Output);
    AddLabel("VolumeLabel", 0, IndicatorOrderRow::Volume);
    Volume_Edit = static_cast<TCurrencyMaskEditACT*>(AddEdit(
        new TCurrencyMaskEditACT, "Volume_Edit", 1, IndicatorOrderRow::Volume, IndicatorOrderEditWidth));
    // Up to six digits before the point in the amount; FormShow sets the decimals from the
    // accounts' smallest lot.
    Volume_Edit->SetBeforePoint(6);
    Volume_Edit->SetNeUmnichat(true); // gaining the focus must not turn an empty field into 0
    AddLabel("TR_Label", 0, IndicatorOrderRow::Range);
    TR_Edit = AddEdit(new QLineEdit, "TR_Edit", 1, IndicatorOrderRow::Range, IndicatorOrderEditWidth);
    chkPAM = new TlayoutCheckBox(MPanel);
    chkPAM->setObjectName(QStringLiteral("chkPAM"));
    Grid->SetCellControl(1, IndicatorOrderRow::PAM, chkPAM);
    Grid->Cells(1, IndicatorOrderRow::PAM)->HorizontalAlignment = 0;
    AddLabel("AccountLabel", 0, IndicatorOrderRow::Account);
    InputAmountByAccountGrFrame = new TInputAmountByAccountGrFrame(MPanel);
    InputAmountByAccountGrFrame->setObjectName(QStringLiteral("InputAmountByAccountGrFrame"));
    Grid->SetCellControl(1, IndicatorOrderRow::Account, InputAmountByAccountGrFrame);
    Grid->Cells(1, IndicatorOrderRow::Account)->HorizontalAlignment = 0;
    AddLabel("TotalAmountCapLabel", 0, IndicatorOrderRow::Total);
    TotalAmountLabel = AddLabel("TotalAmountLabel", 1, IndicatorOrderRow::Total);
    Grid->SetColumnFixed(0, true);

    ButtonOK = AddButton("ButtonOK");
    ButtonOK->setDefault(true);
    ButtonCancel = AddButton("ButtonCancel");
    connect(ButtonOK, &QPushButton::clicked, this, &TIndicatorsOrderWin::OkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TLayoutDialog::reject);
    connect(Rate_Edit, &QLineEdit::textChanged, this, &TIndicatorsOrderWin::LevelEdited);
    connect(Volume_Edit, &QLineEdit::textChanged, this, &TIndicatorsOrderWin::VolumeEdited);
    // Each change of the range text is checked against lastValidRange_, which FormShow resets to
    // "0" together with the field.
    connect(TR_Edit, &QLineEdit::textChanged, this, [this] { KeepValidRange(TR_Edit, lastValidRange_); });
    // Only user changes of the indicator reach IndicatorChosen through this signal, because
    // FormShow fills the combo with signals blocked and calls it directly.
    connect(IndicatorComboBox, &QComboBox::currentIndexChanged, this, &TIndicatorsOrderWin::IndicatorChosen);
    // pam_ is built only after the amount field, check box and grid exist, since it takes all
    // three.
    pam_ = std::make_unique<TPAMAmountField>(Volume_Edit, chkPAM, InputAmountByAccountGrFrame);
    connect(chkPAM, &QCheckBox::clicked, this, [this] { pam_->PAMClicked(); });
    // Any change of the grid's totals redraws the total line.
    InputAmountByAccountGrFrame->Amounts().OnTotalsChanged = [this] { UpdateTotals(); };
    // Captions are set here and again in Execute.
    Localize();
    FinishBuilding();
}

TIndicatorsOrderWin::~TIndicatorsOrderWin() = default;

void TIndicatorsOrderWin::ShowError(int icon, const std::string& text, const std::string& caption) {
    TMessageDialog::Execute(icon, caption, this, 0, {Dictionary().GetText("ButtonOK", "OK")}, text);
}

void TIndicatorsOrderWin::Localize() {
    ApplyDialogFont(this);
    setWindowTitle(Term(3251, "Indicator's Order"));
    // Labels are found by object name under MPanel; a name with no matching label is skipped.
    const std::pair<const char*, QString> captions[] = {
        {"RateLabel", Term("Proposal_Win.RateLabel", "Rate")},
        {"IndicatorLabel", Term(3252, "Indicator:")},
        {"IndicatorVarLabel", Term(3253, "Output variable:")},
        {"VolumeLabel", Term("Proposal_Win.VolumeLabel", "Amount")},
        {"TR_Label", Term("Proposal_Win.TR_Label", "Range")},
        {"AccountLabel", Term("Proposal_Win.AccountLabel", "Account")},
        {"TotalAmountCapLabel", Term("Proposal_Win.TotalAmountLabel", "Total amount")},
    };
    for (const auto& [name, caption] : captions)
        if (auto* label = MPanel->findChild<TlayoutLabel*>(QString::fromLatin1(name)))
            label->SetCaption(caption);
    static_cast<TlayoutCheckBox*>(chkPAM)->SetCaption(
        Term("PAMCaptionFull", "Percent Allocation Management (PAM)"));
    ButtonOK->SetCaption(Term("ButtonOK", "OK"));
    ButtonCancel->SetCaption(Term("ButtonCancel", "Cancel"));
    InputAmountByAccountGrFrame->Localize();
}

int TIndicatorsOrderWin::Execute() {
    Localize();
    // Reload rebuilds the account rows before FormShow fits the grid to its columns.
    InputAmountByAccountGrFrame->Reload();
    // A non-empty amount field is handed to the PAM field again after the reload, through
    // VolumeEdited.
    if (!Volume_Edit->text().isEmpty())
        VolumeEdited();
    FormShow();
    return ShowModal();
}

void TIndicatorsOrderWin::FormShow() {
    auto& amounts = InputAmountByAccountGrFrame->Amounts();
    // loading_ stops VolumeEdited from forwarding amount changes to pam_ while the listener is
    // registered and the amount reset. ResetPAM runs only after the flag is cleared.
    loading_ = true;
    amounts.RegisterAccountsListener();
    // Amount decimals follow the accounts' smallest lot decimals, capped at 10.
    Volume_Edit->SetAfterPoint(std::min(amounts.MinLotDecimals(), 10));
    pam_->ResetAmount();
    loading_ = false;
    pam_->ResetPAM();
    Volume_Edit->setFocus();
    // The range starts at 0, and the last accepted range text is set to match it.
    TR_Edit->setText(QStringLiteral("0"));
    lastValidRange_ = "0";

    reference_ = nullptr;
    // Without the instrument or its reference rate, reference_ stays null. An error is shown but
    // the dialog goes on, and UpdateTotals then shows the plain total only.
    if (const TInstrumentModel* instrument = InstrumentContainer().FindById(opening_.InstrumentId)) {
        MsgPanel->SetCaption(ToQ(
            TopLineText(opening_.Side == TTradeSide::Sell, instrument->GetCcy1(), instrument->GetCcy2())));
        reference_ =
            CurrencyReferenceRatesContainer().FindByCurrencies(instrument->GetCcy1(), instrument->GetCcy2());
    }
    if (!reference_)
        ShowError(0, "Critical error in TProposal_Win.FormShow", "Error");
    UpdateTotals();

    // level_ and the field start from the opening's level; the blocker keeps LevelEdited from
    // running on this fill.
    level_ = opening_.Level;
    Rate_Edit->SetAfterPoint(opening_.Decimals);
    {
        const QSignalBlocker block(Rate_Edit);
        Rate_Edit->SetValue(opening_.Level);
    }
    InputAmountByAccountGrFrame->FitToColumns();
    {
        // The combo is filled in the opening's order, so its index is also an index into
        // opening_.Indicators. The first item becomes current when there is one; otherwise none
        // is.
        const QSignalBlocker block(IndicatorComboBox);
        IndicatorComboBox->clear();
        for (const IOrderIndicator* indicator : opening_.Indicators)
            IndicatorComboBox->addItem(ToQ(indicator->InstanceName()));
        IndicatorComboBox->setCurrentIndex(IndicatorComboBox->count() > 0 ? 0 : -1);
    }
    // Called by hand because the blocker swallowed the index change.
    IndicatorChosen();
    LayOutAgain();
    CentreOnWorkArea(*this);
}

const IOrderIndicator* TIndicatorsOrderWin::ChosenIndicator() const {
    const int index = IndicatorComboBox->currentIndex();
    // Index -1 (no current item) and any index past the list both give nullptr.
    if (index < 0 || index >= static_cast<int>(opening_.Indicators.size()))
        return nullptr;
    return opening_.Indicators[static_cast<size_t>(index)];
}

void TIndicatorsOrderWin::IndicatorChosen() {
    IndicatorVarComboBox->clear();
    // Each output's Index is stored as item data, and OkClick asks the indicator for that index
    // rather than for the combo position.
    if (const IOrderIndicator* indicator = ChosenIndicator())
        for (const TIndicatorOutputInfo& output : OrderableOutputs(*indicator))
            IndicatorVarComboBox->addItem(ToQ(output.VarName), output.Index);
    // OK is enabled only while the chosen indicator has an orderable output. An indicator with
    // none leaves both the output combo and OK disabled.
    const bool any = IndicatorVarComboBox->count() > 0;
    IndicatorVarComboBox->setEnabled(any);
    ButtonOK->setEnabled(any);
    IndicatorVarComboBox->setCurrentIndex(any ? 0 : -1);
}

void TIndicatorsOrderWin::LevelEdited() {
    const std::string text = FromQ(Rate_Edit->text());
    // An emptied field is a level still being typed; OK refuses it.
    if (text.empty())
        return;
    // A parsable level replaces level_ at once; an unparsable one keeps the previous level_ and
    // shows an error.
    if (const std::optional<double> level = ReadTypedLevel(text))
        level_ = *level;
    else
        ShowError(0, "You must enter number!", "Error");
}

void TIndicatorsOrderWin::VolumeEdited() {
    // Changes made during FormShow's reset are not passed on.
    if (!loading_)
        pam_->AmountChanged();
}

void TIndicatorsOrderWin::UpdateTotals() {
    const auto& amounts = InputAmountByAccountGrFrame->Amounts();
    // With a reference rate, the line shows the total and the weighted amount joined by "  /  ";
    // without one, it shows only the total.
    TotalAmountLabel->SetCaption(
        ToQ(reference_ ? TotalsLineText(amounts.TotalAmount(), amounts.WeightedAmount(), reference_, "  /  ")
                       : FormatAmountShort(amounts.TotalAmount())));
}

void TIndicatorsOrderWin::OkClick() {
    const std::string caption = Dictionary().GetText("msgError", "Error");
    // Each failed field shows its own message and sets refused, so one click reports every bad
    // field before returning.
    bool refused = false;
    try {
        // The level is parsed afresh from the field; StrToFloatAnySep reports a bad text by
        // throwing std::invalid_argument.
        level_ = StrToFloatAnySep(FromQ(Rate_Edit->text()));
    } catch (const std::invalid_argument&) {
        ShowError(0, Dictionary().GetText("Proposal_Win.invalidRate", "You must enter number in rate field!"),
                  caption);
        refused = true;
    }
    int32_t range = 0;
    // The range must parse as an int32_t.
    if (!TryParseInt(FromQ(TR_Edit->text()), range)) {
        ShowError(0,
                  Dictionary().GetText("Proposal_Win.invalidTraderRange",
                                       "You must enter number in \"Trader Rate\" field!"),
                  caption);
        refused = true;
    }
    const auto& amounts = InputAmountByAccountGrFrame->Amounts();
    // At least one account must be checked.
    if (amounts.CheckedCount() == 0) {
        ShowError(
            0,
            Dictionary().GetText("Proposal_Win.invalidAccountCount", "You must select one or more accounts!"),
            caption);
        refused = true;
    }
    const IOrderIndicator* indicator = ChosenIndicator();
    // A missing indicator or output returns without a message; IndicatorChosen already disables OK
    // when there is no output.
    if (refused || !indicator || IndicatorVarComboBox->currentIndex() < 0)
        return;

    const int outputIndex = IndicatorVarComboBox->currentData().toInt();
    // These fields are shared by every account's order. DraftsPerAccount builds the per-account
    // drafts from them and the checked holders.
    TIndicatorOrderDraft common;
    common.Level = level_;
    common.InstanceId = indicator->InstanceId();
    common.DefinitionId = indicator->DefinitionId();
    common.OutputName = FromQ(IndicatorVarComboBox->currentText());
    common.PaneId = opening_.PaneId;
    common.InstrumentId = opening_.InstrumentId;
    common.TraderRange = range;
    common.IndicatorLabel = indicator->ParamsText();
    common.Decimals = opening_.Decimals;
    common.Side = opening_.Side;
    // Each draft goes to the intake together with the indicator's latest value for the chosen
    // output index.
    for (const TIndicatorOrderDraft& order : DraftsPerAccount(common, amounts.CheckedHolders()))
        intake_.TakeOrder(order, indicator->LatestValue(outputIndex));
    // The dialog closes with mrOk only after every draft has gone to the intake.
    SetModalResult(mrOk);
}

void TIndicatorsOrderWin::done(int result) {
    // Turning percent mode off re-enables the default-amount menu item and hides the equity column
    // before the dialog closes.
    InputAmountByAccountGrFrame->SetPAMMode(false);
    TOrderDialogBase::done(result);
}

int ShowIndicatorOrderDialog(const TIndicatorOrderOpening& opening, IIndicatorOrderIntake& intake,
                             QWidget* owner) {
    // The dialog lives on the stack for one modal run; its parent is the owner's top-level window,
    // or none.
    TIndicatorsOrderWin dialog(opening, intake, owner ? owner->window() : nullptr);
    return dialog.Execute();
}

} // namespace korvane

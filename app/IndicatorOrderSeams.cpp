/*
 * Connects a chart pane's indicator-order dialog to the indicator-order list. Opener receives the
 * pane's holder pointers and keeps those that are TSignalHolder instances, wrapping each in a
 * TPaneIndicatorForOrders view. It then builds a TIndicatorOrderOpening that points at those views
 * and opens the dialog with Intake as the receiver of its drafts. Intake copies each draft into a
 * new TIndicatorsEvent and hands it, with the output's latest value, to the order list.
 * TIndicatorOrderSeams owns both objects, and Opener keeps a reference into Intake, so Intake has
 * to exist before Opener and outlive it.
 */
#include "IndicatorOrderSeams.h"

#include "alerts/IndicatorOrderList.h"
#include "chart/SignalHolder.h"
#include "chartwin/TradeLineCommands.h"
#include "orders/ui/IndicatorsOrderWin.h"

namespace korvane {

std::string TPaneIndicatorForOrders::InstanceName() const {
    return instance_.GetName();
}

std::string TPaneIndicatorForOrders::InstanceId() const {
    return instance_.InstanceUniqueID;
}

std::string TPaneIndicatorForOrders::DefinitionId() const {
    return instance_.ID;
}

std::string TPaneIndicatorForOrders::ParamsText() const {
    return instance_.GetParamsText();
}

// Each entry keeps its position i, and that position is the index LatestValue expects. An instance
// with three outputs gives entries 0, 1 and 2, each carrying its VarName and its HideInInspect
// flag.
std::vector<TIndicatorOutputInfo> TPaneIndicatorForOrders::Outputs() const {
    std::vector<TIndicatorOutputInfo> outputs;
    for (int i = 0; i < instance_.GetOutputCount(); ++i)
        outputs.push_back({instance_.GetOutput(i).VarName, i, instance_.GetOutput(i).HideInInspect});
    return outputs;
}

// Reads only the instance's last row. There is no value when there are no rows, the index is
// negative, the row holds too few values, or the matching undefined flag is set. A flags vector
// shorter than Values counts its missing flags as defined: index 2 with three values and two flags
// returns Values[2].
std::optional<double> TPaneIndicatorForOrders::LatestValue(int outputIndex) const {
    const TSignalDataSource& rows = instance_.Rows();
    if (rows.Count() == 0 || outputIndex < 0)
        return std::nullopt;
    // Count() is known to be above zero here, so Count() - 1 is a valid last index.
    const TSignalData& last = *rows.GetItem(rows.Count() - 1);
    // The conversion to size_t happens only after negative indexes are rejected, so it cannot wrap
    // around to a huge index.
    const auto index = static_cast<size_t>(outputIndex);
    if (index >= last.Values.size() || (index < last.UndefinedFlags.size() && last.UndefinedFlags[index]))
        return std::nullopt;
    return last.Values[index];
}

class TIndicatorOrderSeams::Intake final : public IIndicatorOrderIntake {
public:
    explicit Intake(TIndicatorsOrderList& orders) : orders_(orders) {}

    void TakeOrder(const TIndicatorOrderDraft& draft, std::optional<double> latestValue) override {
        // Fields the draft does not carry keep whatever TIndicatorsEvent::Create() gave them.
        // Every draft field is then copied over one by one, so a new draft field has no effect
        // until it is copied here.
        TIndicatorsEvent order = TIndicatorsEvent::Create();
        order.Level = draft.Level;
        order.InstanceId = draft.InstanceId;
        order.DefinitionId = draft.DefinitionId;
        order.OutputName = draft.OutputName;
        order.PaneId = draft.PaneId;
        order.InstrumentId = draft.InstrumentId;
        order.AccountId = draft.AccountId;
        order.AccountN = draft.AccountN;
        order.TraderRange = draft.TraderRange;
        order.Amount = draft.Amount;
        order.Hedge = draft.Hedge;
        order.IndicatorLabel = draft.IndicatorLabel;
        order.Decimals = draft.Decimals;
        order.Side = draft.Side;
        // The event is moved, so it must not be used after this call. PlaceFromDialog decides what
        // happens to it, given the latest value that came with the draft.
        orders_.PlaceFromDialog(std::move(order), latestValue);
    }

private:
    TIndicatorsOrderList& orders_;
};

class TIndicatorOrderSeams::Opener final : public IIndicatorOrderDialog {
public:
    explicit Opener(IIndicatorOrderIntake& intake) : intake_(intake) {}

    void ShowIndicatorOrderDialog(const TIndicatorOrderStart& start, QWidget* owner) override {
        // The views live in this local vector, and the opening holds raw pointers to them. Those
        // pointers stay valid only for this call, which is enough because the dialog is modal. The
        // pointers are taken only after every emplace_back, so a reallocation cannot leave them
        // dangling.
        std::vector<TPaneIndicatorForOrders> indicators;
        indicators.reserve(start.Indicators.size());
        // The pane hands over its views' data holders, which are the chart's indicator instances.
        for (const void* holder : start.Indicators)
            if (const auto* instance =
                    dynamic_cast<const TSignalHolder*>(static_cast<const ISignalDataHolder*>(holder)))
                indicators.emplace_back(*instance);
        TIndicatorOrderOpening opening;
        opening.InstrumentId = start.InstrumentId;
        opening.Side = start.Side;
        // The pane's Digits becomes the opening's Decimals, and its Price becomes the order Level.
        opening.Decimals = start.Digits;
        opening.PaneId = start.PaneId;
        opening.Level = start.Price;
        for (const TPaneIndicatorForOrders& indicator : indicators)
            opening.Indicators.push_back(&indicator);
        // The call is qualified with korvane:: on purpose. Inside this member, an unqualified
        // ShowIndicatorOrderDialog would find the member of the same name, not the namespace
        // function that opens the dialog.
        korvane::ShowIndicatorOrderDialog(opening, intake_, owner);
    }

private:
    IIndicatorOrderIntake& intake_;
};

// intake_ is declared before opener_, so it is built first and *intake_ is valid here. Members are
// destroyed in reverse order, so opener_ goes first and never holds a dangling reference.
TIndicatorOrderSeams::TIndicatorOrderSeams(TIndicatorsOrderList& orders)
    : intake_(std::make_unique<Intake>(orders)), opener_(std::make_unique<Opener>(*intake_)) {}

TIndicatorOrderSeams::~TIndicatorOrderSeams() = default;

// The pointer is not owning and stays valid only as long as this object lives.
IIndicatorOrderDialog* TIndicatorOrderSeams::OrderDialog() const {
    return opener_.get();
}

} // namespace korvane
